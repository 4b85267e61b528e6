#pragma once
// QVConfigLineList: a configuration file kept as its exact list of lines (owned) and edited in
// place, so comments, blank lines and unknown lines survive a save; plus the free functions that
// read and write it. Line indexes are 0-based; -1 means none.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/RWCString.h"
#include "foundation/RWTPair.h"
#include "foundation/RWTValOrderedVector.h"
#include "platform/CodePage.h"

// Result of an edit refused because its name or value cannot be written as one line that reads
// back as itself, in the file's encoding (see QVConfigLineList::canWriteItem and
// canWriteBlockName).
inline constexpr int kConfigUnwritable = -4;

// Lines are grouped into blocks under header lines ("[name]"); lines before the first header form
// the block "<default>".
class QVConfigLineList {
 public:
  enum LineKind { kHeader = 0, kItem = 1, kComment = 2 };
  using KeyValuePair = RWTPair<RWCString, RWCString>;

  explicit QVConfigLineList(bool ignoreCase = true) : ignoreCase_(ignoreCase) {}

  // ---- the lines
  std::size_t count() const { return lines_.count(); }
  const RWCString& line(std::size_t i) const { return lines_.at(i); }
  void appendLine(const RWCString& text) { lines_.append(text); }
  const RWTValOrderedVector<RWCString>& lines() const { return lines_; }
  void clear();
  bool ignoreCase() const { return ignoreCase_; }
  void setIgnoreCase(bool flag) { ignoreCase_ = flag; }
  // True when the lines were read with CR LF ends; the save then writes CR LF as well.
  bool crlf() const { return crlf_; }
  void setCrlf(bool flag) { crlf_ = flag; }

  // The encoding of the file's text, decided for the whole file when it is read (see
  // readStream) and kept for its save. A cleared list is UTF-8 without a byte order mark.
  platform::TextEncoding encoding() const { return encoding_; }
  bool byteOrderMark() const { return byteOrderMark_; }
  void setEncoding(platform::TextEncoding encoding, bool byteOrderMark);
  // Whether a text can be written into the file's encoding: always in UTF-8; in the code page
  // only when it has a byte for every character of the text.
  bool canHold(const RWCString& text) const;

  // Reads every line of an open stream (the list is cleared first; trailing CR and LF characters
  // are stripped; a stream that ends with a line break yields a last empty line). 1, or -2 when
  // the stream failed before its end. The lines are kept in UTF-8: the text read is decided as a
  // whole, as platform::utf8Text decides it (a byte order mark, which is taken off the first
  // line, or valid UTF-8 throughout: UTF-8; anything else: code page 1252 throughout).
  int readStream(std::istream& in);
  // Writes lines up to the last non-empty one, at most three empty lines in a row. 1 or -2.
  int writeStream(std::ostream& out) const;
  // The text writeStream would write, in the encoding the file was read in (with its byte order
  // mark when it had one): a line not changed since the read is written as the bytes it was read
  // from. A line holding a character the code page lacks (one set without the canHold test,
  // through appendLine) is written whole in UTF-8 rather than lost. A code page file whose edits
  // took its last bytes outside UTF-8 sequences is then valid UTF-8 throughout, and reads as
  // UTF-8 the next time, as every such file does: its bytes are kept all the same, never
  // rewritten.
  RWCString text() const;

  // One block's items for setItemsEverywhere.
  struct ItemText {
    RWCString key;
    RWCString value;
  };
  struct BlockItems {
    RWCString name;
    std::vector<ItemText> items;
  };

  // ---- what can be written
  // Whether key + "=" + value is one line that reads back as an item of that key (compared as
  // keys are, so trailing blanks do not matter) with that value (blanks and tabs at its ends are
  // trimmed by every read). Refused: CR or LF anywhere; a key holding '=', starting with a blank
  // or a tab (it would read back without them), or starting with ';', '*', '!' or '#' (a
  // comment); a key starting with '[' when key or value holds ']' (a header). The empty key is
  // fine ("=v").
  static bool isWritableItem(const RWCString& key, const RWCString& value);
  static bool isWritableValue(const RWCString& value);      // no CR or LF
  // "[" + name + "]" reads back as that name: no ']', CR or LF, and no blank or tab first (the
  // read strips them from the header, and names compare with their leading blanks).
  static bool isWritableBlockName(const RWCString& name);
  // Whether reading the line gives value, as far as a read can give it (without blanks and tabs
  // at its ends).
  static bool readsBackAs(const RWCString& line, const RWCString& value);
  // The same tests, and canHold for each text: what the edits below accept.
  bool canWriteItem(const RWCString& key, const RWCString& value) const;
  bool canWriteBlockName(const RWCString& name) const;

  // ---- line tests
  static bool isBlockHeader(const RWCString& line);
  static bool isComment(const RWCString& line);
  static RWCString headerName(const RWCString& line);
  static RWCString keyPart(const RWCString& line);
  static RWCString valuePart(const RWCString& line);
  // 0 when equal after stripping trailing blanks and tabs (lower case of each byte compared when
  // ignoreCase); otherwise the sign of the first difference.
  static int compareNames(const RWCString& a, const RWCString& b, bool ignoreCase);
  static bool isDefaultBlock(const RWCString& name);   // "<default>", any case
  bool headerMatches(const RWCString& line, const RWCString& name) const;
  // A text that is equal for two names exactly when compareNames finds them equal: trailing
  // blanks and tabs dropped, lower case when ignoring case. blockKey gives every spelling of
  // "<default>" one key of its own, as block names compare.
  static std::string nameKey(const RWCString& name, bool ignoreCase);
  static std::string blockKey(const RWCString& name, bool ignoreCase);
  // Kind of line index: a header gives its block name in name; an item its key and value.
  int classifyLine(std::size_t index, RWCString& name, RWCString& value) const;

  // ---- positions
  int findHeaderLine(const RWCString& name) const;
  int bodyStart(const RWCString& name) const;   // 0 for "<default>", header + 1, -1 if missing
  int lastItemLine(int start) const;            // last item from start up to the next header
  int findItemLine(int start, const RWCString& key, int n) const;

  // ---- edits and queries by name
  // Header index; -1 for "<default>" (nothing added); kConfigUnwritable for a bad name.
  int ensureBlockHeader(const RWCString& name);
  // Replaces the n-th line of key in the block, else adds the line after the block's last item
  // (or at its body start); the block header is added when missing. 1, or kConfigUnwritable
  // (nothing changed). setItemLine returns the line index instead of 1.
  int setItem(const RWCString& block, const RWCString& key, const RWCString& value, int n = 0);
  int setItemLine(const RWCString& block, const RWCString& key, const RWCString& value, int n);
  // Writes the value into every line of key in every block of that name (duplicate keys and
  // blocks included); adds one line as setItem does when there is none. 1 or kConfigUnwritable
  // (nothing changed). A key that cannot be written as a line of its own but is in the lines
  // already (such as "; Hidden", read from an indented line) keeps its lines as they are; that
  // is 1 when the last of them, the one a read takes, gives the value.
  int setItemEverywhere(const RWCString& block, const RWCString& key, const RWCString& value);
  // For each block in order: ensureBlockHeader, then setItemEverywhere of each of its items, with
  // the same result in the lines, in one pass over them (time linear in lines and items). What
  // cannot be written (a new block's name, an item) is left out and counted, unless its lines
  // read back as its value already (as setItemEverywhere); everything else is written. Returns
  // the number left out.
  std::size_t setItemsEverywhere(const std::vector<BlockItems>& blocks);
  // Empty when the block or item is missing.
  RWCString itemValue(const RWCString& block, const RWCString& key, int n = 0) const;
  // A new[] copy for the caller to delete[], or null when the block or item is missing.
  char* itemValueCopy(const RWCString& block, const RWCString& key, int n = 0) const;
  // position -1 starts at the block's body, otherwise after the given line; position becomes the
  // line found, or -1.
  RWCString nextItemValue(const RWCString& block, const RWCString& key, int& position) const;
  int removeItem(const RWCString& block, const RWCString& key);        // first line of key; 1
  // Every line of key in every block of that name; 1.
  int removeItemEverywhere(const RWCString& block, const RWCString& key);
  // The body and then the header ("<default>" has none); 1.
  int removeBlock(const RWCString& name);
  int removeBlockEverywhere(const RWCString& name);                    // every block of that name
  // The header line becomes "[" + newName + "]"; 1, or kConfigUnwritable. The Everywhere form
  // renames every header of that name.
  int renameBlock(const RWCString& oldName, const RWCString& newName);
  int renameBlockEverywhere(const RWCString& oldName, const RWCString& newName);
  int commentOutBlock(const RWCString& name);                          // "; " before each line; 1
  // -1 when newName exists, kConfigUnwritable for a bad name, else 1.
  int insertBlockAfter(const RWCString& newName, const RWCString& existing);
  int appendBlock(const RWCString& name);
  bool hasBlock(const RWCString& name) const;                          // its header exists

  // Receiving vectors are appended to.
  void blockNames(RWTValOrderedVector<RWCString>& out) const;          // headers, file order
  void blockNamesWithPrefix(const RWCString& prefix, RWTValOrderedVector<RWCString>& out) const;
  void keys(const RWCString& block, RWTValOrderedVector<RWCString>& out) const;
  void keysWithPrefix(const RWCString& block, const RWCString& prefix,
                      RWTValOrderedVector<RWCString>& out) const;
  void keyValuePairs(const RWCString& block, RWTValOrderedVector<KeyValuePair>& out) const;
  // Null-terminated arrays of new[] strings, null when there are none; free with freeNameArray.
  char** blockNameArray() const;
  char** keyArray(const RWCString& block) const;
  static void freeNameArray(char** array);

  // Body start of every block of that name, in file order ("<default>": 0 first).
  RWTValOrderedVector<int> bodyStarts(const RWCString& name) const;

 private:
  std::string nameKey(const RWCString& name) const { return nameKey(name, ignoreCase_); }
  std::string blockKey(const RWCString& name) const { return blockKey(name, ignoreCase_); }
  int nextHeaderFrom(int start) const;          // first header at or after start, else count
  bool isItemLine(std::size_t i) const;
  void insertLine(std::size_t at, const RWCString& text) { lines_.insertAt(at, text); }
  // Decides the encoding of the lines just read and turns them into UTF-8.
  void decodeLines();
  // The bytes that text() writes for a line.
  std::string fileBytes(const RWCString& line) const;

  RWTValOrderedVector<RWCString> lines_;
  bool ignoreCase_ = true;
  bool crlf_ = false;
  platform::TextEncoding encoding_ = platform::TextEncoding::kUtf8;
  bool byteOrderMark_ = false;
  // The bytes of lines that the file's encoding would not write back as they were read (in a
  // file with a byte order mark, bytes outside UTF-8 sequences), by the text they were read as.
  std::unordered_map<std::string, std::string> readBytes_;
};

// Largest settings file read, in bytes: a user configuration with hundreds of stored named
// configurations takes a megabyte. A larger file is refused as unreadable.
inline constexpr std::uint64_t kMaxConfigFileBytes = 16 * 1024 * 1024;

// Why loadConfigLines read a file not, or not whole.
enum class ConfigFileProblem {
  None,         // read whole
  Missing,      // nothing is at the path (-3)
  NotAFile,     // a folder, a named pipe, a device: no regular file (-3)
  Unreadable,   // a file this program may not read, or a path it cannot resolve (-3)
  TooLarge,     // more than kMaxConfigFileBytes: nothing of it is taken (-2)
  ReadFailed,   // a read failed part way: the lines before the failure are taken (-2)
};

// Expands variables in fileName and reads the file into list: 1, -3 when it cannot be opened
// (the list is then empty), -2 on a read error. problem (when given) tells why a file was not
// read whole, a missing file from one that is there but could not be opened among them.
int loadConfigLines(QVConfigLineList& list, const RWCString& fileName,
                    ConfigFileProblem* problem = nullptr);
// Expands variables in fileName and replaces the file's contents with the list's text, through a
// temporary file renamed over it: a failed save leaves the old file whole. 1 or -2.
// reason (when given) receives why a save failed.
int saveConfigLines(const QVConfigLineList& list, const RWCString& fileName,
                    std::string* reason = nullptr);
// itemValue of a file read into a temporary list; empty when it could not be read.
RWCString readValueFromFile(const RWCString& fileName, const RWCString& block,
                            const RWCString& key, int n = 0);
