/*
 * Keeps a settings file as a list of text lines and answers questions about it: which lines are
 * block headers "[name]", which are comments and which are key=value items, and where each block's
 * body starts and ends. It edits those lines in place, so untouched lines, comments and order
 * survive. readStream splits the input into lines and notes the first line end; decodeLines then
 * settles the encoding and turns every line into UTF-8, and text and writeStream turn the lines
 * back into file bytes in that encoding. Edits first ask canWriteItem or canWriteBlockName whether
 * the new line would read back as itself, and refuse with kConfigUnwritable otherwise.
 * loadConfigLines and saveConfigLines join the list to files through the platform layer.
 */
#include "config/QVConfigLineList.h"

#include <cctype>
#include <cstring>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "config/VariableExpansion.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"

namespace {

bool isBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// Searches by length, not up to a zero byte, so a text that holds a zero byte is searched whole.
bool holds(const RWCString& s, char c) {
  return std::memchr(s.data(), c, s.length()) != nullptr;
}

// The characters [begin, end) of s without blanks and tabs at both ends.
RWCString stripped(const RWCString& s, std::size_t begin, std::size_t end) {
  // Example: s = "  a b \t" with begin 0 and end 7 gives "a b". begin never passes end, so a range
  // of only blanks gives the empty text.
  const char* d = s.data();
  while (begin < end && isBlankOrTab(d[begin])) ++begin;
  while (end > begin && isBlankOrTab(d[end - 1])) --end;
  return RWCString(d + begin, end - begin);
}

std::size_t lengthWithoutTrailingBlanks(const RWCString& s) {
  // Counts only blanks and tabs. Names compare and are keyed by this length, so "Block  " and
  // "Block" are one name.
  std::size_t n = s.length();
  while (n > 0 && isBlankOrTab(s.data()[n - 1])) --n;
  return n;
}

// Only the very first character of a line is tested, so " ;x=1" is an item whose key is ";x", not
// a comment.
bool isCommentChar(char c) { return c == ';' || c == '*' || c == '!' || c == '#'; }

bool holdsLineBreak(const RWCString& s) { return holds(s, '\n') || holds(s, '\r'); }

RWCString itemLine(const RWCString& key, const RWCString& value) {
  // setItemLine and setItemsEverywhere compare existing lines with this exact text, so an existing
  // "k = v" counts as a change and is rewritten as "k=v".
  RWCString line(key);
  line.append("=");
  line.append(value);
  return line;
}

RWCString headerLine(const RWCString& name) {
  RWCString line("[");
  line.append(name);
  line.append("]");
  return line;
}

char** makeNameArray(const RWTValOrderedVector<RWCString>& names) {
  // Returns null for an empty list, else an array ending in null. Each entry copies length + 1
  // bytes, taking along the zero that ends data(). The caller hands the array to freeNameArray.
  if (names.isEmpty()) return nullptr;
  char** array = new char*[names.count() + 1];
  for (std::size_t i = 0; i < names.count(); ++i) {
    array[i] = new char[names[i].length() + 1];
    std::memcpy(array[i], names[i].data(), names[i].length() + 1);
  }
  array[names.count()] = nullptr;
  return array;
}

bool startsWith(const RWCString& text, std::string_view prefix) {
  // A prefix longer than the text never matches: substr clips to the text, and the comparison then
  // fails on length.
  return std::string_view(text.data(), text.length()).substr(0, prefix.size()) == prefix;
}
bool startsWith(const RWCString& text, const RWCString& prefix) {
  return startsWith(text, std::string_view(prefix.data(), prefix.length()));
}

constexpr std::string_view kMark = platform::kUtf8ByteOrderMark;

}  // namespace

// ---- what can be written -----------------------------------------------------------------

bool QVConfigLineList::isWritableValue(const RWCString& value) { return !holdsLineBreak(value); }

// A ']' in the name would end the header early, and a leading blank would be stripped by
// headerName, so neither name reads back as itself. The empty name passes.
bool QVConfigLineList::isWritableBlockName(const RWCString& name) {
  // Trailing blanks and tabs are dropped by the read too, but names compare without them.
  if (!name.isEmpty() && isBlankOrTab(name.data()[0])) return false;
  return !holds(name, ']') && !holdsLineBreak(name);
}

bool QVConfigLineList::readsBackAs(const RWCString& line, const RWCString& value) {
  // Compares what a read takes from line (the text after the first '=', with blanks and tabs
  // stripped) with value stripped the same way. For example, the line "k =  v " and the value "v"
  // match.
  return valuePart(line) == stripped(value, 0, value.length());
}

// The key must survive keyPart and the line must stay an item. A '=' in the key would move the
// split, a comment character first would make a comment, and a blank first would be stripped. A
// key that starts with '[' is allowed only when neither key nor value holds ']'; otherwise the
// line would read as a header. An empty key gives "=value", which isComment does not count as a
// comment.
bool QVConfigLineList::isWritableItem(const RWCString& key, const RWCString& value) {
  if (holdsLineBreak(key) || holdsLineBreak(value) || holds(key, '=')) return false;
  if (key.isEmpty()) return true;  // "=value"
  const char first = key.data()[0];
  if (isBlankOrTab(first) || isCommentChar(first)) return false;
  return first != '[' || (!holds(key, ']') && !holds(value, ']'));
}

bool QVConfigLineList::canWriteItem(const RWCString& key, const RWCString& value) const {
  // Adds the encoding test to the syntax test, so an item is refused when its saved bytes would
  // not read back as the same text.
  return isWritableItem(key, value) && canHold(key) && canHold(value);
}

bool QVConfigLineList::canWriteBlockName(const RWCString& name) const {
  return isWritableBlockName(name) && canHold(name);
}

bool QVConfigLineList::canHold(const RWCString& text) const {
  // Only code page 1252 limits the characters; in the UTF-8 encodings every text can be held.
  return encoding_ != platform::TextEncoding::kCodePage1252 ||
         platform::cp1252Holds(std::string_view(text.data(), text.length()));
}

void QVConfigLineList::setEncoding(platform::TextEncoding encoding, bool byteOrderMark) {
  // Any change of encoding forgets the bytes that decodeLines remembered, since they belong to the
  // read that set them. kUtf8Marked always writes the mark.
  encoding_ = encoding;
  byteOrderMark_ = byteOrderMark || encoding == platform::TextEncoding::kUtf8Marked;
  readBytes_.clear();
}

std::string QVConfigLineList::nameKey(const RWCString& name, bool ignoreCase) {
  // The lookup key of a name: trailing blanks and tabs are dropped, then each byte is lowered with
  // std::tolower when ignoreCase is set; leading blanks stay. Two names give equal keys exactly
  // when compareNames finds them equal with the same flag.
  std::string k(name.data(), lengthWithoutTrailingBlanks(name));
  if (ignoreCase)
    for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return k;
}

std::string QVConfigLineList::blockKey(const RWCString& name, bool ignoreCase) {
  // Every spelling of "<default>" (any case, trailing blanks) maps to "D", and a named block maps
  // to "N" plus its name key. A block literally named "D" therefore gets "ND" and never collides
  // with the default block.
  return isDefaultBlock(name) ? std::string("D") : "N" + nameKey(name, ignoreCase);
}

// ---- lines -------------------------------------------------------------------------------

void QVConfigLineList::clear() {
  // Resets to an empty UTF-8 list with LF line ends and no mark, which is how a new file is
  // written.
  lines_.clear();
  crlf_ = false;
  setEncoding(platform::TextEncoding::kUtf8, false);
}

int QVConfigLineList::readStream(std::istream& in) {
  // getline strips only the LF, so a CR before it stays in raw long enough to decide crlf_, and is
  // cut off afterward. A last line without a line end is still appended. The result is -2 after a
  // stream error, or after a failure that was not the end of input; the lines read before it are
  // still kept and decoded. Otherwise the result is 1.
  clear();
  bool sawEnd = false;
  std::string raw;
  while (in.good()) {
    std::getline(in, raw);
    if (in.bad()) break;
    // eof after getline means this line had no closing LF, so it cannot show which line end the
    // file uses.
    const bool terminated = !in.eof();
    if (terminated && !sawEnd) {
      // The first line break decides which line end a save writes.
      crlf_ = !raw.empty() && raw.back() == '\r';
      sawEnd = true;
    }
    std::size_t n = raw.size();
    while (n > 0 && (raw[n - 1] == '\r' || raw[n - 1] == '\n')) --n;
    lines_.append(RWCString(raw.data(), n));
    // When the input ends with a line break, the final getline reads nothing and sets fail, so one
    // empty line is appended before the loop stops. text() drops trailing empty lines, so that
    // line never reaches a save.
    if (in.fail()) break;
  }
  decodeLines();
  if (in.bad() || (in.fail() && !in.eof())) return -2;
  return 1;
}

// Two facts decide the encoding: whether every line is valid UTF-8, and whether the first line
// starts with the mark. platform::encodingOf maps these two facts to an encoding. Valid text stays
// as it is. Otherwise each line that is not plain ASCII is converted to UTF-8, and in kUtf8Marked
// the bytes that were read are remembered under the converted text, so that fileBytes can write
// them back unchanged.
void QVConfigLineList::decodeLines() {
  // A UTF-8 sequence never spans a line end (LF and CR are ASCII), so the lines are valid UTF-8
  // exactly when the text is.
  const bool marked = lines_.count() > 0 && startsWith(lines_[0], kMark);
  bool valid = true;
  for (std::size_t i = 0; i < lines_.count() && valid; ++i)
    valid = platform::isUtf8(std::string_view(lines_[i].data(), lines_[i].length()));
  using platform::TextEncoding;
  setEncoding(platform::encodingOf(valid, marked), marked);
  // The mark is cut off so that the first line's key or header reads without it; text() puts it
  // back.
  if (marked) lines_.at(0).remove(0, kMark.size());
  if (valid) return;
  for (std::size_t i = 0; i < lines_.count(); ++i) {
    const std::string_view read(lines_[i].data(), lines_[i].length());
    const std::string text = encoding_ == TextEncoding::kCodePage1252
                                 ? platform::utf8FromCp1252(read)
                                 : platform::utf8FromMarked(read);
    if (text.size() == read.size()) continue;   // ASCII: the same bytes
    if (encoding_ == TextEncoding::kUtf8Marked) readBytes_.emplace(text, std::string(read));
    lines_.at(i) = RWCString(text.data(), text.size());
  }
}

// In code page 1252, a line that cannot be converted is written as its UTF-8 bytes. Otherwise, a
// line whose exact text was remembered at read time goes back as the bytes that were read, and any
// other line, edited or new, goes out as UTF-8.
std::string QVConfigLineList::fileBytes(const RWCString& line) const {
  const std::string_view text(line.data(), line.length());
  std::string bytes;
  if (encoding_ == platform::TextEncoding::kCodePage1252) {
    if (!platform::cp1252FromUtf8(text, bytes)) bytes.assign(text);
    return bytes;
  }
  if (!readBytes_.empty()) {
    const auto read = readBytes_.find(std::string(text));
    if (read != readBytes_.end()) return read->second;
  }
  return std::string(text);
}

RWCString QVConfigLineList::text() const {
  // Trailing empty lines are dropped, and any run of empty lines is cut to three; for example,
  // five empty lines between two blocks are written as three.
  const char* end = crlf_ ? "\r\n" : "\n";
  const std::size_t endLength = crlf_ ? 2 : 1;
  std::size_t last = lines_.count();
  while (last > 0 && lines_[last - 1].isEmpty()) --last;
  // Built in a std::string, which grows geometrically, then copied once.
  std::string out;
  // A first line that begins with U+FEFF (a key of that letter) is written after the mark too:
  // else the next read would take its letter for the mark.
  if (byteOrderMark_ || (encoding_ != platform::TextEncoding::kCodePage1252 && last > 0 &&
                         startsWith(lines_[0], kMark)))
    out.assign(kMark);
  const bool asKept = encoding_ == platform::TextEncoding::kUtf8;   // every line as it stands
  int emptyRun = 0;
  for (std::size_t i = 0; i < last; ++i) {
    const RWCString& l = lines_[i];
    if (l.isEmpty()) {
      if (++emptyRun > 3) continue;
    } else {
      emptyRun = 0;
    }
    if (asKept)
      out.append(l.data(), l.length());
    else
      out.append(fileBytes(l));
    out.append(end, endLength);
  }
  return RWCString(out.data(), out.size());
}

int QVConfigLineList::writeStream(std::ostream& out) const {
  // The fail state is checked only after the flush, so a failure in either the write or the flush
  // gives -2, as does a stream that had already failed before the call.
  const RWCString t = text();
  out.write(t.data(), static_cast<std::streamsize>(t.length()));
  out.flush();
  return out.fail() ? -2 : 1;
}

// ---- line tests ----------------------------------------------------------------------------

bool QVConfigLineList::isBlockHeader(const RWCString& line) {
  // A header has '[' as its first non-blank character and a ']' anywhere on the line; "[a" is
  // therefore not a header. This test runs before isComment, so "[a=1]" counts as a header, not an
  // item.
  std::size_t i = 0;
  while (i < line.length() && isBlankOrTab(line.data()[i])) ++i;
  return i < line.length() && line.data()[i] == '[' && holds(line, ']');
}

bool QVConfigLineList::isComment(const RWCString& line) {
  // Any line without '=' counts as a comment, empty lines included. Callers test isBlockHeader
  // first, because a header line usually has no '='.
  if (line.isEmpty()) return true;
  if (isCommentChar(line.data()[0])) return true;
  return !holds(line, '=');
}

RWCString QVConfigLineList::headerName(const RWCString& line) {
  // Takes the text between the first '[' and the first ']', stripped, and gives the empty text
  // when a ']' comes before every '['. For example, "[ a ]x]" gives "a".
  const char* d = line.data();
  const void* open = std::memchr(d, '[', line.length());
  const void* close = std::memchr(d, ']', line.length());
  if (!open || !close || open > close) return RWCString();
  const std::size_t a = static_cast<const char*>(open) - d + 1;
  const std::size_t b = static_cast<const char*>(close) - d;
  return stripped(line, a, b);
}

RWCString QVConfigLineList::keyPart(const RWCString& line) {
  // Splits at the first '=', so a value may hold '=' but a key never does. A line without '='
  // gives the empty key.
  const void* eq = std::memchr(line.data(), '=', line.length());
  if (!eq) return RWCString();
  return stripped(line, 0, static_cast<const char*>(eq) - line.data());
}

RWCString QVConfigLineList::valuePart(const RWCString& line) {
  const void* eq = std::memchr(line.data(), '=', line.length());
  if (!eq) return RWCString();
  return stripped(line, static_cast<const char*>(eq) - line.data() + 1, line.length());
}

int QVConfigLineList::compareNames(const RWCString& a, const RWCString& b, bool ignoreCase) {
  // Compares byte by byte over the lengths without trailing blanks, lowering each byte with
  // std::tolower when ignoreCase is set; a proper prefix sorts first. For example, "ab" sorts
  // before "abc", and "ab  " equals "AB" when case is ignored.
  const std::size_t na = lengthWithoutTrailingBlanks(a), nb = lengthWithoutTrailingBlanks(b);
  const unsigned char* pa = reinterpret_cast<const unsigned char*>(a.data());
  const unsigned char* pb = reinterpret_cast<const unsigned char*>(b.data());
  const std::size_t n = na < nb ? na : nb;
  for (std::size_t i = 0; i < n; ++i) {
    int ca = pa[i], cb = pb[i];
    if (ignoreCase) {
      ca = std::tolower(ca);
      cb = std::tolower(cb);
    }
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (na == nb) return 0;
  return na < nb ? -1 : 1;
}

bool QVConfigLineList::isDefaultBlock(const RWCString& name) {
  // Always ignores case, whatever the list's own setting.
  return compareNames(name, RWCString("<default>"), true) == 0;
}

bool QVConfigLineList::headerMatches(const RWCString& line, const RWCString& name) const {
  // Uses the list's ignoreCase_, unlike isDefaultBlock.
  return isBlockHeader(line) && compareNames(headerName(line), name, ignoreCase_) == 0;
}

int QVConfigLineList::classifyLine(std::size_t index, RWCString& name, RWCString& value) const {
  // The order of the tests matters: header first, then comment, then item. Only the outputs that
  // fit the kind are set; the others keep what they held.
  const RWCString& l = lines_.at(index);
  if (isBlockHeader(l)) {
    name = headerName(l);
    return kHeader;
  }
  if (isComment(l)) return kComment;
  name = keyPart(l);
  value = valuePart(l);
  return kItem;
}

bool QVConfigLineList::isItemLine(std::size_t i) const {
  const RWCString& l = lines_[i];
  return !isBlockHeader(l) && !isComment(l);
}

// ---- positions -----------------------------------------------------------------------------

int QVConfigLineList::nextHeaderFrom(int start) const {
  // Returns lines_.count() when no header follows, so the result always serves as the exclusive
  // end of a body. A negative start begins at 0.
  const int n = static_cast<int>(lines_.count());
  for (int i = start < 0 ? 0 : start; i < n; ++i)
    if (isBlockHeader(lines_[i])) return i;
  return n;
}

int QVConfigLineList::findHeaderLine(const RWCString& name) const {
  // Finds only the first header of that name; a block written in several parts answers with its
  // first part.
  for (std::size_t i = 0; i < lines_.count(); ++i)
    if (headerMatches(lines_[i], name)) return static_cast<int>(i);
  return -1;
}

int QVConfigLineList::bodyStart(const RWCString& name) const {
  if (isDefaultBlock(name)) return 0;
  const int h = findHeaderLine(name);
  return h < 0 ? -1 : h + 1;
}

int QVConfigLineList::lastItemLine(int start) const {
  // Scans backward from the end of the body, so comments and empty lines after the last item are
  // left out. The result is -1 for a missing block or a body without items.
  if (start < 0) return -1;
  const int end = nextHeaderFrom(start);
  for (int i = end - 1; i >= start; --i)
    if (isItemLine(i)) return i;
  return -1;
}

int QVConfigLineList::findItemLine(int start, const RWCString& key, int n) const {
  // Finds the n-th line of the key, counting from 0, within one body only. For example, n = 1
  // finds the second "k=" line; later parts of the same block are not searched.
  if (start < 0 || n < 0) return -1;
  const int end = nextHeaderFrom(start);
  int seen = 0;
  for (int i = start; i < end; ++i) {
    if (!isItemLine(i)) continue;
    if (compareNames(keyPart(lines_[i]), key, ignoreCase_) != 0) continue;
    if (seen++ == n) return i;
  }
  return -1;
}

RWTValOrderedVector<int> QVConfigLineList::bodyStarts(const RWCString& name) const {
  // Every body start of the block, in file order. For the default block, 0 comes first, then the
  // line after each "[<default>]" header.
  RWTValOrderedVector<int> starts(64);
  const bool isDefault = isDefaultBlock(name);
  if (isDefault) starts.append(0);
  for (std::size_t i = 0; i < lines_.count(); ++i) {
    const RWCString& l = lines_[i];
    // A header written "[<default>]" in any case continues the default block, as the model
    // reads it.
    const bool match = isDefault ? isBlockHeader(l) && isDefaultBlock(headerName(l))
                                 : headerMatches(l, name);
    if (match) starts.append(static_cast<int>(i) + 1);
  }
  return starts;
}

// ---- edits -----------------------------------------------------------------------------------

int QVConfigLineList::ensureBlockHeader(const RWCString& name) {
  // Returns the header line of an existing block, -1 for the default block (which has no header),
  // and kConfigUnwritable for a name that cannot be written; otherwise it appends a header. An
  // empty line goes before the new header unless the list already ends with two, and one goes
  // after it. The block's first item then lands right after the header, ahead of that empty line.
  if (isDefaultBlock(name)) return -1;
  const int h = findHeaderLine(name);
  if (h >= 0) return h;
  if (!canWriteBlockName(name)) return kConfigUnwritable;
  const std::size_t n = lines_.count();
  if (!(n >= 2 && lines_[n - 1].isEmpty() && lines_[n - 2].isEmpty())) lines_.append(RWCString());
  lines_.append(headerLine(name));
  const int header = static_cast<int>(lines_.count()) - 1;
  lines_.append(RWCString());
  return header;
}

int QVConfigLineList::setItemLine(const RWCString& block, const RWCString& key,
                                  const RWCString& value, int n) {
  // Returns the index of the line written. An existing line that already equals key=value is kept
  // even when it could not be written now, so an unchanged item never fails. A missing item goes
  // after the block's last item, or right after the header of an empty block; a missing block gets
  // its header first.
  const RWCString line = itemLine(key, value);
  int start = bodyStart(block);
  if (start >= 0) {
    const int existing = findItemLine(start, key, n);
    if (existing >= 0 && lines_[existing] == line) return existing;  // nothing to write
  }
  if (!canWriteItem(key, value)) return kConfigUnwritable;
  if (start < 0) {
    const int h = ensureBlockHeader(block);
    if (h == kConfigUnwritable) return kConfigUnwritable;
    start = h + 1;
  }
  const int existing = findItemLine(start, key, n);
  if (existing >= 0) {
    lines_.at(existing) = line;
    return existing;
  }
  const int last = lastItemLine(start);
  const int at = last >= 0 ? last + 1 : start;
  insertLine(at, line);
  return at;
}

int QVConfigLineList::setItem(const RWCString& block, const RWCString& key, const RWCString& value,
                              int n) {
  // Turns any non-negative index into 1; error codes pass through.
  const int r = setItemLine(block, key, value, n);
  return r < 0 ? r : 1;
}

int QVConfigLineList::setItemEverywhere(const RWCString& block, const RWCString& key,
                                        const RWCString& value) {
  // Writes the value into every line of the key in every part of the block. When no such line
  // exists, the item is added as setItem adds it. When the key cannot be written but its last line
  // already reads back as the value, the lines stay as they are and the result is 1.
  const RWCString line = itemLine(key, value);
  const RWTValOrderedVector<int> starts = bodyStarts(block);
  RWTValOrderedVector<int> targets(64);
  bool changes = false;
  for (std::size_t b = 0; b < starts.count(); ++b) {
    const int end = nextHeaderFrom(starts[b]);
    for (int i = starts[b]; i < end; ++i) {
      if (!isItemLine(i) || compareNames(keyPart(lines_[i]), key, ignoreCase_) != 0) continue;
      targets.append(i);
      if (lines_[i] != line) changes = true;
    }
  }
  if (targets.isEmpty()) return setItem(block, key, value, 0);
  if (!changes) return 1;
  if (!canWriteItem(key, value))
    return readsBackAs(lines_[targets[targets.count() - 1]], value) ? 1 : kConfigUnwritable;
  for (std::size_t t = 0; t < targets.count(); ++t) lines_.at(targets[t]) = line;
  return 1;
}

// Does for many items in one pass what setItemEverywhere does for one. The lines are indexed once,
// existing lines are changed in place, and new lines are spliced in at the end in a single
// rebuild. The result counts refusals: a refused block counts once for itself and once for each of
// its items.
std::size_t QVConfigLineList::setItemsEverywhere(const std::vector<BlockItems>& blocks) {
  // Lines are referred to by number: n >= 0 is lines_[n]; -1 - k is added[k], a line this call
  // adds. Nothing is moved until the end, when the new list is put together once.
  struct BlockIndex {
    std::unordered_map<std::string, std::vector<int>> keys;    // key -> its lines, file order
    std::vector<std::size_t>* group = nullptr;                 // where new items of it go
    std::size_t groupAt = 0;                                   // within the group
  };
  const int n = static_cast<int>(lines_.count());
  std::vector<RWCString> added;
  // Lines added before original line p (p == n: after the last), and after everything.
  std::unordered_map<int, std::vector<std::size_t>> before;
  std::vector<std::size_t> tail;
  std::unordered_map<std::string, BlockIndex> index;

  // Index the blocks and their item lines. The first body of a block receives its new items,
  // after its last item line (or at its body start when it has none); no two blocks share that
  // place, so each has a group of its own.
  {
    // The lines before the first header belong to the default block, so indexing starts with it.
    BlockIndex* current = &index[blockKey(RWCString("<default>"))];
    bool first = true;
    int start = 0, lastItem = -1;
    // Fixes the group of the block that has just ended, but only when that was the block's first
    // part; a later part leaves the first part's place alone.
    auto close = [&]() {
      if (!first) return;
      current->group = &before[lastItem >= 0 ? lastItem + 1 : start];
      current->groupAt = current->group->size();
    };
    RWCString name, value;
    for (int i = 0; i < n; ++i) {
      const int kind = classifyLine(static_cast<std::size_t>(i), name, value);
      if (kind == kHeader) {
        close();
        const std::string key = blockKey(name);
        // A repeated header of a block already seen sets first to false, so close will not move
        // that block's group.
        first = index.find(key) == index.end();
        current = &index[key];
        start = i + 1;
        lastItem = -1;
      } else if (kind == kItem) {
        current->keys[nameKey(name)].push_back(i);
        lastItem = i;
      }
    }
    close();
  }
  // Resolves a line number of the scheme above to its current text, whether original or added.
  auto text = [&](int ref) -> const RWCString& {
    return ref >= 0 ? lines_[static_cast<std::size_t>(ref)] : added[static_cast<std::size_t>(-1 - ref)];
  };
  auto add = [&](const RWCString& line) {
    added.push_back(line);
    return added.size() - 1;
  };
  // The k-th line from the end (k = 1: the last) of the list as it stands, or null.
  auto fromEnd = [&](std::size_t k) -> const RWCString* {
    if (k <= tail.size()) return &added[tail[tail.size() - k]];
    k -= tail.size();
    // Counts the tail first, then the lines added at the very end (before[n]), then the original
    // lines: the same order the final rebuild uses.
    auto atEnd = before.find(n);
    const std::size_t endGroup = atEnd == before.end() ? 0 : atEnd->second.size();
    if (k <= endGroup) return &added[atEnd->second[endGroup - k]];
    k -= endGroup;
    return k <= static_cast<std::size_t>(n) ? &lines_[static_cast<std::size_t>(n) - k] : nullptr;
  };

  std::size_t refused = 0;
  std::vector<std::size_t> scratch;
  for (const BlockItems& b : blocks) {
    const std::string bkey = blockKey(b.name);
    auto found = index.find(bkey);
    if (found == index.end()) {
      // A new block: its header goes at the end, as ensureBlockHeader puts it.
      if (!canWriteBlockName(b.name)) {
        refused += 1 + b.items.size();
        continue;
      }
      // The same rule as ensureBlockHeader: an empty line goes before the header unless the list,
      // as it will stand, already ends with two.
      const RWCString* last = fromEnd(1);
      const RWCString* beforeLast = fromEnd(2);
      if (!(last && beforeLast && last->isEmpty() && beforeLast->isEmpty()))
        tail.push_back(add(RWCString()));
      tail.push_back(add(headerLine(b.name)));
      tail.push_back(add(RWCString()));
      found = index.emplace(bkey, BlockIndex()).first;
      found->second.group = &tail;
      found->second.groupAt = tail.size() - 1;  // before the empty line after the header
    }
    BlockIndex& block = found->second;
    for (const ItemText& item : b.items) {
      const RWCString line = itemLine(item.key, item.value);
      std::vector<int>& targets = block.keys[nameKey(item.key)];
      // A key with no line is a change, and so is any of its lines that differs from key=value:
      // the same test setItemEverywhere makes.
      bool changes = targets.empty();
      for (int t : targets) changes = changes || text(t) != line;
      if (!changes) continue;
      if (!canWriteItem(item.key, item.value)) {
        // Not refused when the key's last line already reads back as the value, as in
        // setItemEverywhere.
        if (targets.empty() || !readsBackAs(text(targets.back()), item.value)) ++refused;
        continue;
      }
      if (targets.empty()) {
        const std::size_t k = add(line);
        // Inserting at groupAt keeps the block's new items in the order given and, for a new
        // block, ahead of the empty line after its header.
        block.group->insert(block.group->begin() + static_cast<std::ptrdiff_t>(block.groupAt), k);
        ++block.groupAt;
        // Recorded as an added line, so a later item of the same key in this call changes this
        // line instead of adding a second one.
        targets.push_back(-1 - static_cast<int>(k));
      } else {
        for (int t : targets) {
          if (t >= 0)
            lines_.at(static_cast<std::size_t>(t)) = line;
          else
            added[static_cast<std::size_t>(-1 - t)] = line;
        }
      }
    }
  }

  // With nothing added, only in-place edits were made, so lines_ already holds the result.
  if (added.empty()) return refused;
  RWTValOrderedVector<RWCString> rebuilt(lines_.count() + added.size() + 64);
  // The pass with i == n places the lines added after the last original line; the tail with the
  // new blocks follows it.
  for (int i = 0; i <= n; ++i) {
    auto group = before.find(i);
    if (group != before.end())
      for (std::size_t k : group->second) rebuilt.append(added[k]);
    if (i < n) rebuilt.append(lines_[static_cast<std::size_t>(i)]);
  }
  for (std::size_t k : tail) rebuilt.append(added[k]);
  lines_ = rebuilt;
  return refused;
}

RWCString QVConfigLineList::itemValue(const RWCString& block, const RWCString& key, int n) const {
  // Empty both when the item is missing and when its value is empty; itemValueCopy tells the two
  // apart by returning null.
  const int i = findItemLine(bodyStart(block), key, n);
  return i < 0 ? RWCString() : valuePart(lines_[i]);
}

char* QVConfigLineList::itemValueCopy(const RWCString& block, const RWCString& key, int n) const {
  const int i = findItemLine(bodyStart(block), key, n);
  if (i < 0) return nullptr;
  const RWCString v = valuePart(lines_[i]);
  // The copy is made with new[] and belongs to the caller, who frees it with delete[].
  char* copy = new char[v.length() + 1];
  std::memcpy(copy, v.data(), v.length() + 1);
  return copy;
}

RWCString QVConfigLineList::nextItemValue(const RWCString& block, const RWCString& key,
                                          int& position) const {
  // Steps through the lines of the key: a negative position starts at the block's body, and any
  // other position starts the search after the line found last. position becomes -1 when none is
  // left. Each search stops at the next header, so it stays within the body where it started.
  const int start = position < 0 ? bodyStart(block) : position + 1;
  position = findItemLine(start, key, 0);
  return position < 0 ? RWCString() : valuePart(lines_[position]);
}

int QVConfigLineList::removeItem(const RWCString& block, const RWCString& key) {
  // Removes only the first line of the key in the first body of the block, and returns 1 whether
  // or not such a line was there.
  const int i = findItemLine(bodyStart(block), key, 0);
  if (i >= 0) lines_.removeAt(i);
  return 1;
}

int QVConfigLineList::removeItemEverywhere(const RWCString& block, const RWCString& key) {
  // Later blocks first, so the body starts found before stay valid.
  const RWTValOrderedVector<int> starts = bodyStarts(block);
  // b counts down from the last body, and each body's lines are removed from its end, so the
  // indices still to visit do not shift.
  for (std::size_t b = starts.count(); b-- > 0;) {
    const int end = nextHeaderFrom(starts[b]);
    for (int i = end - 1; i >= starts[b]; --i)
      if (isItemLine(i) && compareNames(keyPart(lines_[i]), key, ignoreCase_) == 0)
        lines_.removeAt(i);
  }
  return 1;
}

int QVConfigLineList::removeBlock(const RWCString& name) {
  // Removes the first body of the block and then its header. The body of the default block is
  // every line up to the first header.
  const int start = bodyStart(name);
  if (start < 0) return 1;
  const int end = nextHeaderFrom(start);
  for (int i = end - 1; i >= start; --i) lines_.removeAt(i);
  if (!isDefaultBlock(name)) lines_.removeAt(start - 1);  // "<default>" has no header line
  return 1;
}

int QVConfigLineList::removeBlockEverywhere(const RWCString& name) {
  const RWTValOrderedVector<int> starts = bodyStarts(name);
  for (std::size_t b = starts.count(); b-- > 0;) {
    const int start = starts[b];
    const int end = nextHeaderFrom(start);
    for (int i = end - 1; i >= start; --i) lines_.removeAt(i);
    const bool implicitDefault = isDefaultBlock(name) && b == 0 && start == 0;
    if (!implicitDefault) lines_.removeAt(start - 1);
  }
  return 1;
}

int QVConfigLineList::renameBlock(const RWCString& oldName, const RWCString& newName) {
  // Renames only the first header named oldName, and returns 1 even when there is no such header.
  const int h = findHeaderLine(oldName);
  if (h < 0) return 1;
  if (!canWriteBlockName(newName)) return kConfigUnwritable;
  lines_.at(h) = headerLine(newName);
  return 1;
}

int QVConfigLineList::renameBlockEverywhere(const RWCString& oldName, const RWCString& newName) {
  // The name is checked before any header changes, so a refusal leaves every header as it was.
  if (!canWriteBlockName(newName)) return kConfigUnwritable;
  RWTValOrderedVector<int> headers(64);
  for (std::size_t i = 0; i < lines_.count(); ++i)
    if (headerMatches(lines_[i], oldName)) headers.append(static_cast<int>(i));
  for (std::size_t k = 0; k < headers.count(); ++k) lines_.at(headers[k]) = headerLine(newName);
  return 1;
}

int QVConfigLineList::commentOutBlock(const RWCString& name) {
  // Puts "; " before each line from the body start through the last item and before the header,
  // turning them into comments, since '[' is then no longer the first non-blank character. Lines
  // after the last item, up to the next header, stay as they are.
  const int start = bodyStart(name);
  if (start < 0) return 1;
  const int last = lastItemLine(start);
  for (int i = start; i <= last; ++i) lines_.at(i).prepend("; ");
  if (!isDefaultBlock(name)) lines_.at(start - 1).prepend("; ");
  return 1;
}

int QVConfigLineList::insertBlockAfter(const RWCString& newName, const RWCString& existing) {
  // The result is -1 when the new name is the default block or already has a header. When existing
  // is missing, the new block is appended at the end, as ensureBlockHeader does; otherwise it goes
  // after existing's last item, framed by empty lines.
  if (isDefaultBlock(newName) || hasBlock(newName)) return -1;
  if (!canWriteBlockName(newName)) return kConfigUnwritable;
  const int start = bodyStart(existing);
  if (start < 0) {
    ensureBlockHeader(newName);
    return 1;
  }
  const int last = lastItemLine(start);
  const int at = last >= 0 ? last + 1 : start;  // after the header when the block has no items
  insertLine(at, RWCString());
  insertLine(at + 1, headerLine(newName));
  insertLine(at + 2, RWCString());
  return 1;
}

int QVConfigLineList::appendBlock(const RWCString& name) {
  // Unlike ensureBlockHeader, this adds exactly one empty line before the header and none after
  // it.
  if (isDefaultBlock(name) || hasBlock(name)) return -1;
  if (!canWriteBlockName(name)) return kConfigUnwritable;
  lines_.append(RWCString());
  lines_.append(headerLine(name));
  return 1;
}

bool QVConfigLineList::hasBlock(const RWCString& name) const { return findHeaderLine(name) >= 0; }

// ---- name lists ------------------------------------------------------------------------------

void QVConfigLineList::blockNames(RWTValOrderedVector<RWCString>& out) const {
  // Appends the header names in file order without clearing out. A block in several parts appears
  // once per header, and the default block appears only where a header names it.
  for (std::size_t i = 0; i < lines_.count(); ++i)
    if (isBlockHeader(lines_[i])) out.append(headerName(lines_[i]));
}

void QVConfigLineList::blockNamesWithPrefix(const RWCString& prefix,
                                            RWTValOrderedVector<RWCString>& out) const {
  for (std::size_t i = 0; i < lines_.count(); ++i) {
    if (!isBlockHeader(lines_[i])) continue;
    RWCString name = headerName(lines_[i]);
    if (startsWith(name, prefix)) out.append(name);
  }
}

void QVConfigLineList::keys(const RWCString& block, RWTValOrderedVector<RWCString>& out) const {
  // Lists the keys of the block's first body only, duplicates kept. A missing block gives nothing,
  // since start < 0 stops the loop.
  const int start = bodyStart(block);
  const int last = lastItemLine(start);
  for (int i = start; start >= 0 && i <= last; ++i)
    if (isItemLine(i)) out.append(keyPart(lines_[i]));
}

void QVConfigLineList::keysWithPrefix(const RWCString& block, const RWCString& prefix,
                                      RWTValOrderedVector<RWCString>& out) const {
  const int start = bodyStart(block);
  const int last = lastItemLine(start);
  for (int i = start; start >= 0 && i <= last; ++i) {
    if (!isItemLine(i)) continue;
    RWCString key = keyPart(lines_[i]);
    if (startsWith(key, prefix)) out.append(key);
  }
}

void QVConfigLineList::keyValuePairs(const RWCString& block,
                                     RWTValOrderedVector<KeyValuePair>& out) const {
  const int start = bodyStart(block);
  const int last = lastItemLine(start);
  for (int i = start; start >= 0 && i <= last; ++i)
    if (isItemLine(i)) out.append(KeyValuePair(keyPart(lines_[i]), valuePart(lines_[i])));
}

char** QVConfigLineList::blockNameArray() const {
  // Null when the list has no header; the array goes back to freeNameArray.
  RWTValOrderedVector<RWCString> names(64);
  blockNames(names);
  return makeNameArray(names);
}

char** QVConfigLineList::keyArray(const RWCString& block) const {
  RWTValOrderedVector<RWCString> names(64);
  keys(block, names);
  return makeNameArray(names);
}

void QVConfigLineList::freeNameArray(char** array) {
  // Walks to the null entry that makeNameArray puts last; a null array is allowed.
  if (!array) return;
  for (char** p = array; *p; ++p) delete[] *p;
  delete[] array;
}

// ---- files -----------------------------------------------------------------------------------

int loadConfigLines(QVConfigLineList& list, const RWCString& fileName,
                    ConfigFileProblem* problem) {
  // Returns 1 after a whole read, -2 after a read error or for an oversized file, and -3 when the
  // file could not be opened; otherwise it returns readStream's result. The list is cleared before
  // anything else, so it is empty after any early return. A null problem discards the reason.
  const RWCString expanded = expandVariables(fileName);
  const std::string_view path(expanded.data(), expanded.length());
  list.clear();
  ConfigFileProblem ignored;
  ConfigFileProblem& why = problem ? *problem : ignored;
  why = ConfigFileProblem::None;
  const auto notOpened = [&] {
    // Asks the platform why the path could not be opened; a folder and any other non-file map to
    // the same reason.
    switch (platform::notOpenedReason(path)) {
      case platform::NotOpenedReason::Missing: why = ConfigFileProblem::Missing; break;
      case platform::NotOpenedReason::Folder:
      case platform::NotOpenedReason::NotAFile: why = ConfigFileProblem::NotAFile; break;
      case platform::NotOpenedReason::Unreadable: why = ConfigFileProblem::Unreadable; break;
    }
    return -3;
  };
  std::string native;
  if (!platform::osPath(std::string(path), native)) return notOpened();
  // What an earlier save of this file left when it was killed goes now.
  platform::removeStaleReplacements(path);
  std::string text;
  // Reads at most kMaxConfigFileBytes; TooLarge leaves the list empty.
  const platform::FileRead read = platform::readRegularFile(path, text, kMaxConfigFileBytes);
  if (read == platform::FileRead::NotOpened) return notOpened();  // a folder, a pipe, a device
  if (read == platform::FileRead::TooLarge) {
    why = ConfigFileProblem::TooLarge;
    return -2;  // no settings file: nothing is believed
  }
  std::istringstream in(text);
  const int result = list.readStream(in);  // after a failed read: what came before it
  // A failed file read still parses what was read, but reports -2 and ReadFailed, so the caller
  // can tell that the list is partial.
  if (read != platform::FileRead::Failed) return result;
  why = ConfigFileProblem::ReadFailed;
  return -2;
}

int saveConfigLines(const QVConfigLineList& list, const RWCString& fileName,
                    std::string* reason) {
  // Writes text() through platform::replaceFileContents, which fills reason on failure. The result
  // is 1 or -2, and -2 with "no file name" when the expanded name is empty.
  const RWCString expanded = expandVariables(fileName);
  if (expanded.isEmpty()) {
    if (reason) *reason = "no file name";
    return -2;
  }
  const RWCString t = list.text();
  const bool ok = platform::replaceFileContents(std::string_view(expanded.data(), expanded.length()),
                                                std::string_view(t.data(), t.length()), reason);
  return ok ? 1 : -2;
}

RWCString readValueFromFile(const RWCString& fileName, const RWCString& block,
                            const RWCString& key, int n) {
  // Loads a fresh list on every call and returns the n-th line's value of the key in the block's
  // first body. Any load result other than 1 gives the empty text.
  QVConfigLineList list;
  if (loadConfigLines(list, fileName) != 1) return RWCString();
  return list.itemValue(block, key, n);
}
