/*
 * Reads a host script into a list of checked lines, then plays those lines against a loaded
 * plug-in module. parse decodes the bytes with fileText, splits each line into words and sorts it
 * by its first word. It also validates the line's values, so that later steps can read the words
 * without checking them again. run walks the stored lines in order: a command or invoke line loads
 * the answer lines right below it into the host's input queue and sends the invoke message, a
 * drawing line becomes a group list for the database, and a set line changes a variable. Both
 * parse and run stop at the first failing line and name its script line number.
 */
#include "host/ScriptRunner.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "host/CodePage.h"
#include "host/HostSession.h"
#include "host/PluginModule.h"

namespace kxhost {

namespace {

constexpr double kPi = 3.141592653589793;

// Lowers the keyword so that "COMMAND", "Command" and "command" all select the same kind of line.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The line as a message shows it: control bytes written as \xNN, so that a stray tab, form feed
// or NUL is visible and cannot disturb the terminal.
std::string shownLine(const std::string& line) {
  // Each control byte becomes \x plus two hex digits. For example, a tab (0x09) gives c >> 4 = 0
  // and c & 15 = 9, so it is shown as \x09, and DEL is shown as \x7F.
  static const char* const kHex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : line) {
    if (c < 0x20 || c == 0x7F) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Splits a line into words at blanks (InputQueue::isBlank); a word in double quotes may hold
// blanks ("" is an empty word).
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
  words.clear();
  std::size_t i = 0;
  // Each pass skips the blanks, then takes one word, so runs of blanks never produce empty words;
  // only "" does.
  while (i < line.size()) {
    while (i < line.size() && InputQueue::isBlank(line[i])) ++i;
    if (i >= line.size()) break;
    std::string w;
    if (line[i] == '"') {
      std::size_t end = line.find('"', i + 1);
      if (end == std::string::npos) {
        error = "a quoted word is not closed";
        return false;
      }
      // The word is the text between the quotes, and scanning resumes right after the closing
      // quote.
      w = line.substr(i + 1, end - i - 1);
      i = end + 1;
    } else {
      while (i < line.size() && !InputQueue::isBlank(line[i])) w += line[i++];
    }
    words.push_back(w);
  }
  return true;
}

// Accepts s only when strtol consumed every byte. "12a" fails, an empty word fails, and so does a
// word with an embedded NUL, because c_str() ends at the NUL before s.size() is reached.
bool parseInt(const std::string& s, long& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  v = std::strtol(s.c_str(), &end, 10);
  return end == s.c_str() + s.size();
}

}  // namespace

bool ScriptRunner::parse(std::string_view bytes, std::string& error) {
  lines_.clear();
  // The whole script is decoded once, before it is split into lines, so every word that follows is
  // UTF-8 whatever the file's encoding was.
  std::istringstream in(fileText(bytes));
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    // Strips the CR of a CRLF line end so that it does not end up inside the last word.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::size_t first = 0;
    while (first < raw.size() && InputQueue::isBlank(raw[first])) ++first;
    // Comments and blank lines are skipped but still counted in number, so later messages name the
    // line as it stands in the file.
    if (first == raw.size() || raw[first] == '#') continue;   // blank (any blanks) or comment
    std::string body = raw.substr(first);
    // Every parse error has the form "line N: reason: 'line text'", with both parts passed through
    // shownLine so that no raw control byte reaches the message.
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(number) + ": " + shownLine(why) + ": '" + shownLine(body) + "'";
      return false;
    };
    Line line;
    line.number = number;
    std::string why;
    if (!splitWords(body, line.words, why)) return fail(why);
    if (line.words.empty()) continue;
    std::string key = lower(line.words[0]);
    std::size_t n = line.words.size();
    if (key == "command") {
      if (n < 2) return fail("'command' needs a command name");
      line.kind = Line::Kind::Command;
    } else if (key == "invoke") {
      long code = 0;
      // An out-of-range value fails the range test too: strtol returns LONG_MAX for a huge number,
      // which is above 32767.
      if (n < 2 || !parseInt(line.words[1], code) || code < 0 || code > 32767)
        return fail("'invoke' needs a function code 0..32767");
      line.kind = Line::Kind::Invoke;
    } else if (key == "message") {
      long msg = 0;
      if (n != 2 || !parseInt(line.words[1], msg) || msg < 0 || msg > 1000)
        return fail("'message' needs one message number");
      line.kind = Line::Kind::Message;
    } else if (key == "line" || key == "circle" || key == "arc") {
      // need counts the keyword itself, so a circle is "circle X,Y R" (3 words) and an arc is "arc
      // X,Y R START END" (5 words). One extra word is accepted as the layer name.
      std::size_t need = key == "line" ? 3 : key == "circle" ? 3 : 5;
      if (n != need && n != need + 1) return fail("wrong number of values for '" + key + "'");
      double p[3], v = 0.0;
      if (!InputQueue::parsePoint(line.words[1], p)) return fail("'" + line.words[1] + "' is no point");
      if (key == "line" && !InputQueue::parsePoint(line.words[2], p))
        return fail("'" + line.words[2] + "' is no point");
      // This only checks the number words; the line keyword has none, and for circle k takes only
      // the value 2, while for arc it runs from 2 to 4.
      for (std::size_t k = 2; key != "line" && k < need; ++k)
        if (!InputQueue::parseNumber(line.words[k], v))
          return fail("'" + line.words[k] + "' is no number");
      line.kind = Line::Kind::Draw;
    } else if (key == "set") {
      if (n != 3) return fail("'set' needs a name and a value");
      line.kind = Line::Kind::Set;
    } else if (InputQueue::parse(body, line.answer, why)) {
      // An answer must sit directly under a command or invoke line, or under another answer of the
      // same run, because invoke collects only the unbroken run of answers below its line. An
      // answer after a drawing, set or message line is therefore rejected.
      bool follows = !lines_.empty() && (lines_.back().kind == Line::Kind::Command ||
                                         lines_.back().kind == Line::Kind::Invoke ||
                                         lines_.back().kind == Line::Kind::Answer);
      if (!follows) return fail("an answer must follow its command line");
      // The answer keeps its script line number so that a mismatch or an unused answer can be
      // reported with where it was written.
      line.answer.line = number;
      line.kind = Line::Kind::Answer;
    } else {
      return fail(why.empty() ? "not understood" : why);
    }
    lines_.push_back(std::move(line));
  }
  return true;
}

bool ScriptRunner::draw(const Line& line, std::string& error) {
  std::string key = lower(line.words[0]);
  double a[3], b[3];
  GroupList groups;
  groups.push_back(Group::str(RTDXF0, upperName(key)));
  std::size_t layerAt = 0;
  // The return value is ignored because parse has already accepted these words as points.
  InputQueue::parsePoint(line.words[1], a);
  if (key == "line") {
    InputQueue::parsePoint(line.words[2], b);
    groups.push_back(Group::point(10, a[0], a[1], a[2]));
    groups.push_back(Group::point(11, b[0], b[1], b[2]));
    layerAt = 3;
  } else {
    // parse has already accepted the radius as a number, so no end check is made here.
    double r = std::strtod(line.words[2].c_str(), nullptr);
    groups.push_back(Group::point(10, a[0], a[1], a[2]));
    groups.push_back(Group::real(40, r));
    layerAt = 3;
    if (key == "arc") {
      // Script angles are in degrees and are stored in radians; an END of 90 gives 90 × π / 180 ≈
      // 1.5708.
      groups.push_back(Group::real(50, std::strtod(line.words[3].c_str(), nullptr) * kPi / 180.0));
      groups.push_back(Group::real(51, std::strtod(line.words[4].c_str(), nullptr) * kPi / 180.0));
      layerAt = 5;
    }
  }
  // Without a trailing layer word no layer group is added; the current layer is passed to make
  // either way.
  if (line.words.size() > layerAt) groups.push_back(Group::str(8, line.words[layerAt]));
  std::string why;
  if (host_.database().make(std::move(groups), host_.variables().currentLayer(), why) != RTNORM) {
    error = "line " + std::to_string(line.number) + ": the host refuses the " + key + ": " + why;
    return false;
  }
  return true;
}

void ScriptRunner::invoke(PluginModule& module, int code, const std::string& name,
                          const std::vector<std::string>& args, std::size_t& index) {
  // The answers written below the command line are its input.
  InputQueue& input = host_.input();
  // Clearing first makes sure that only this line's answers are offered to the command.
  input.clear();
  // index is advanced past each answer it takes, so run's loop continues after the last answer and
  // never meets those lines itself.
  while (index + 1 < lines_.size() && lines_[index + 1].kind == Line::Kind::Answer)
    input.push(lines_[++index].answer);
  std::string shown = name;
  for (const std::string& a : args) shown += " " + a;
  host_.transcript().write("Command: " + shown + "\n");
  // The invocation is opened before the invoke message is sent and closed after it returns, so the
  // code, name and arguments are in place while the plug-in runs.
  host_.beginInvocation(code, name, args);
  module.send(kInvkSubrMsg);
  host_.endInvocation();
  // Answers the command did not read are reported with the first one's line and then dropped, so
  // they cannot feed the next command.
  if (!input.empty()) {
    host_.transcript().hostLine(std::to_string(input.size()) + " answer(s) left unused by " +
                                name + " (first: line " + std::to_string(input.peek()->line) + ")");
    input.clear();
  }
}

bool ScriptRunner::run(PluginModule& module, std::string& error) {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    std::string where = "line " + std::to_string(line.number) + ": ";
    switch (line.kind) {
      case Line::Kind::Command: {
        // A negative code means the name is not registered, and the script stops here, before
        // anything from this line reaches the plug-in.
        int code = host_.codeOf(line.words[1]);
        if (code < 0) {
          error = where + "unknown command \"" + line.words[1] + "\"";
          return false;
        }
        std::string name = line.words[1];
        std::string up = upperName(name);
        // The C: prefix is matched in upper case, so "c:tdraw" is shown and passed on as "tdraw".
        if (up.compare(0, 2, "C:") == 0) name = name.substr(2);
        invoke(module, code, name,
               std::vector<std::string>(line.words.begin() + 2, line.words.end()), i);
        break;
      }
      case Line::Kind::Invoke: {
        // parse already limited this word to a whole number from 0 to 32767.
        int code = std::atoi(line.words[1].c_str());
        invoke(module, code, "invoke " + line.words[1],
               std::vector<std::string>(line.words.begin() + 2, line.words.end()), i);
        break;
      }
      // parse limited N to 0..1000, so atoi reads the whole word.
      case Line::Kind::Message: module.send(std::atoi(line.words[1].c_str())); break;
      case Line::Kind::Answer:
        error = where + "an answer that no command takes";   // cannot happen after parse
        return false;
      case Line::Kind::Draw:
        if (!draw(line, error)) return false;
        break;
      case Line::Kind::Set: {
        std::string why;
        if (!host_.variables().setFromText(line.words[1], line.words[2], why)) {
          error = where + why;
          return false;
        }
        break;
      }
    }
  }
  return true;
}

}  // namespace kxhost
