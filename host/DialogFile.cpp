/*
 * Parses dialog text into DialogDef records: a Lexer yields one token at a time, counting lines,
 * and a recursive Parser consumes them with one token of lookahead in tok_, keeping each top-level
 * dialog definition with its keyed tiles in file order. Every failure returns false up the calls
 * with a "line N: " message.
 */
#include "host/DialogFile.h"

#include <cctype>

#include "host/CodePage.h"
#include "platform/CodePage.h"

namespace kxhost {

namespace {

struct Token {
  enum Kind { Word, String, Number, Punct, End } kind = End;
  std::string text;
  int line = 1;
};

class Lexer {
public:
  explicit Lexer(const std::string& t) : t_(t) {}

  // Skips space and comments, then reads one token; kind End once the text is used up, false with
  // a message for a bad string, character or open comment.
  bool next(Token& tok, std::string& error) {
    skip();
    tok = Token();
    tok.line = line_;
    // An unclosed block comment found by skip is reported here, as skip cannot return an error
    // itself.
    if (error_.size()) {
      error = error_;
      return false;
    }
    if (pos_ >= t_.size()) return true;
    char c = t_[pos_];
    if (c == '"') {
      ++pos_;
      tok.kind = Token::String;
      while (pos_ < t_.size() && t_[pos_] != '"') {
        char d = t_[pos_++];
        if (d == '\n') {
          error = "line " + std::to_string(tok.line) + ": string runs past the line end";
          return false;
        }
        // Only \n and \t become control characters; any other escaped character, a quote or
        // backslash included, stands for itself, so \" does not end the string.
        if (d == '\\' && pos_ < t_.size()) {
          char e = t_[pos_++];
          d = e == 'n' ? '\n' : e == 't' ? '\t' : e;
        }
        tok.text += d;
      }
      if (pos_ >= t_.size()) {
        error = "line " + std::to_string(tok.line) + ": string is not closed";
        return false;
      }
      ++pos_;
      return true;
    }
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      tok.kind = Token::Word;
      while (pos_ < t_.size() &&
             (std::isalnum(static_cast<unsigned char>(t_[pos_])) || t_[pos_] == '_'))
        tok.text += t_[pos_++];
      return true;
    }
    // Digits, dots and minus signs in any order form one token, so "1-2" or "--" pass as numbers;
    // the parser keeps the text, never a value.
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.') {
      tok.kind = Token::Number;
      while (pos_ < t_.size() && (std::isdigit(static_cast<unsigned char>(t_[pos_])) ||
                                  t_[pos_] == '.' || t_[pos_] == '-'))
        tok.text += t_[pos_++];
      return true;
    }
    if (c == ':' || c == '{' || c == '}' || c == ';' || c == '=' || c == '@') {
      tok.kind = Token::Punct;
      tok.text = std::string(1, c);
      ++pos_;
      return true;
    }
    // The whole character, so that the message holds no piece of a letter.
    std::size_t end = pos_;
    platform::nextCodePoint(t_, end);
    error = "line " + std::to_string(line_) + ": unexpected character '" +
            t_.substr(pos_, end - pos_) + "'";
    return false;
  }

private:
  // Passes over white space and both kinds of comment, counting each newline so that line_ is the
  // line of the next token.
  void skip() {
    for (;;) {
      while (pos_ < t_.size() && std::isspace(static_cast<unsigned char>(t_[pos_]))) {
        if (t_[pos_] == '\n') ++line_;
        ++pos_;
      }
      if (t_.compare(pos_, 2, "//") == 0) {
        while (pos_ < t_.size() && t_[pos_] != '\n') ++pos_;
        continue;
      }
      if (t_.compare(pos_, 2, "/*") == 0) {
        std::size_t end = t_.find("*/", pos_ + 2);
        if (end == std::string::npos) {
          // The error is kept in error_ and the position moved to the end, so the next call of
          // next reports it.
          error_ = "line " + std::to_string(line_) + ": comment is not closed";
          pos_ = t_.size();
          return;
        }
        for (std::size_t k = pos_; k < end; ++k)
          if (t_[k] == '\n') ++line_;
        pos_ = end + 2;
        continue;
      }
      return;
    }
  }

  const std::string& t_;
  std::size_t pos_ = 0;
  int line_ = 1;
  std::string error_;
};

class Parser {
public:
  explicit Parser(const std::string& text) : lex_(text) {}

  // Reads definitions until End; each is parsed whole, but only those of type dialog are kept.
  bool run(std::vector<DialogDef>& dialogs, std::string& error) {
    if (!advance(error)) return false;
    while (tok_.kind != Token::End) {
      // name : type { body }
      if (tok_.kind == Token::Punct && tok_.text == "@") {
        error = where() + "@include is not supported";
        return false;
      }
      if (tok_.kind != Token::Word) return fail("definition name expected", error);
      std::string name = tok_.text;
      if (!advance(error)) return false;
      if (!expect(":", error)) return false;
      if (tok_.kind != Token::Word) return fail("tile type expected", error);
      std::string type = tok_.text;
      if (!advance(error)) return false;
      DialogDef def;
      def.name = name;
      if (!body(def, error, 0)) return false;
      if (type == "dialog") dialogs.push_back(std::move(def));
    }
    return true;
  }

private:
  bool advance(std::string& error) { return lex_.next(tok_, error); }
  std::string where() const { return "line " + std::to_string(tok_.line) + ": "; }
  // Appends what was found instead, or "at the end of the file" when the token is End, after the
  // current token's line.
  bool fail(const std::string& what, std::string& error) {
    error = where() + what + (tok_.kind == Token::End ? " at the end of the file"
                                                      : ", found '" + tok_.text + "'");
    return false;
  }
  bool expect(const char* punct, std::string& error) {
    if (tok_.kind != Token::Punct || tok_.text != punct)
      return fail(std::string("'") + punct + "' expected", error);
    return advance(error);
  }

  // Adds the keys a standard button row brings, e.g. ok_cancel_help_errtile gives accept, cancel,
  // help and error; other types add nothing.
  static void standardKeys(const std::string& type, DialogDef& def) {
    auto add = [&](const char* key, const char* t) { def.tiles.push_back({key, t, "", {}}); };
    if (type == "ok_only") add("accept", "button");
    if (type == "ok_cancel" || type == "ok_cancel_help" || type == "ok_cancel_help_errtile") {
      add("accept", "button");
      add("cancel", "button");
    }
    if (type == "ok_cancel_help" || type == "ok_cancel_help_errtile") add("help", "button");
    if (type == "ok_cancel_help_errtile" || type == "errtile") add("error", "errtile");
  }

  // { (attribute = value ; | : type { ... } | type ; | name : type { ... })* }
  bool body(DialogDef& def, std::string& error, int depth) {
    if (depth > 64) return fail("tiles nest too deep", error);
    // The attributes of a definition's own body land in this local tile and are dropped; only the
    // tiles inside it are kept.
    DialogTileDef self;
    return block(def, self, error, depth);
  }

  bool block(DialogDef& def, DialogTileDef& self, std::string& error, int depth) {
    if (!expect("{", error)) return false;
    while (!(tok_.kind == Token::Punct && tok_.text == "}")) {
      if (tok_.kind == Token::End) return fail("'}' expected", error);
      if (tok_.kind == Token::Punct && tok_.text == ":") {
        if (!advance(error)) return false;
        if (!tile(def, error, depth)) return false;
        continue;
      }
      if (tok_.kind == Token::Punct && tok_.text == ";") {   // stray separator
        if (!advance(error)) return false;
        continue;
      }
      if (tok_.kind != Token::Word) return fail("attribute or tile expected", error);
      std::string word = tok_.text;
      if (!advance(error)) return false;
      if (tok_.kind == Token::Punct && tok_.text == "=") {
        if (!advance(error)) return false;
        if (tok_.kind != Token::String && tok_.kind != Token::Number && tok_.kind != Token::Word)
          return fail("attribute value expected", error);
        std::string value = tok_.text;
        if (!advance(error)) return false;
        if (!expect(";", error)) return false;
        if (word == "key") self.key = value;
        if (word == "value") self.value = value;
        if (word == "list") {
          // Splits the list value at newlines, which come from \n escapes, dropping empty pieces:
          // "a\n\nb" gives a and b.
          std::size_t s = 0;
          for (std::size_t k = 0; k <= value.size(); ++k)
            if (k == value.size() || value[k] == '\n') {
              if (k > s) self.list.push_back(value.substr(s, k - s));
              s = k + 1;
            }
        }
        continue;
      }
      if (tok_.kind == Token::Punct && tok_.text == ";") {   // a tile without body: "ok_cancel;"
        standardKeys(word, def);
        if (!advance(error)) return false;
        continue;
      }
      if (tok_.kind == Token::Punct && tok_.text == ":") {   // named sub-tile "name : type {...}"
        if (!advance(error)) return false;
        if (!tile(def, error, depth)) return false;
        continue;
      }
      return fail("'=', ';' or ':' expected after '" + word + "'", error);
    }
    return advance(error);
  }

  // After ':': type { ... } [;]
  bool tile(DialogDef& def, std::string& error, int depth) {
    // Parses a tile after its colon; a tile without a key is dropped, though keyed tiles nested in
    // it are kept.
    if (tok_.kind != Token::Word) return fail("tile type expected", error);
    DialogTileDef t;
    t.type = tok_.text;
    if (!advance(error)) return false;
    standardKeys(t.type, def);
    // Taken before the block, so inserting here puts the tile ahead of the keyed tiles nested in
    // it, as in the file.
    std::size_t slot = def.tiles.size();
    // Nesting beyond 64 levels fails before recursing again, which bounds the stack for deeply
    // nested input.
    if (depth > 64) return fail("tiles nest too deep", error);
    if (!block(def, t, error, depth + 1)) return false;
    if (!t.key.empty()) def.tiles.insert(def.tiles.begin() + static_cast<std::ptrdiff_t>(slot), t);
    if (tok_.kind == Token::Punct && tok_.text == ";") return advance(error);
    return true;
  }

  Lexer lex_;
  Token tok_;
};

}  // namespace

bool DialogFile::parse(std::string_view bytes, std::string& error) {
  dialogs_.clear();
  // The first line that holds text may list the languages the file offers ("LANGUAGES:" and a
  // ';'-separated list). It is no part of the dialog language: blanked out, line breaks kept so
  // that error lines still count from the top of the file.
  std::string body = fileText(bytes);
  std::size_t first = body.find_first_not_of(" \t\r\n\f\v");
  // "LANGUAGES:" is ten characters; it counts only as the first non-blank text, so a later one or
  // one inside a comment is left to the parser.
  if (first != std::string::npos && body.compare(first, 10, "LANGUAGES:") == 0) {
    // Each character up to the newline becomes a space and the newline stays, so line numbers of
    // later errors are unchanged.
    for (std::size_t k = first; k < body.size() && body[k] != '\n'; ++k) body[k] = ' ';
  }
  Parser p(body);
  std::vector<DialogDef> out;
  // On failure dialogs_ stays empty, having been cleared above; it is replaced only by a full
  // parse.
  if (!p.run(out, error)) return false;
  dialogs_ = std::move(out);
  return true;
}

// The first definition with the name, so a repeated name finds the earlier one.
const DialogDef* DialogFile::find(const std::string& name) const {
  for (const DialogDef& d : dialogs_)
    if (d.name == name) return &d;
  return nullptr;
}

}  // namespace kxhost
