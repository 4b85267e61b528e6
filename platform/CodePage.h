#pragma once
// Text in the Windows code page 1252 and in UTF-8, as the system's files hold it: in a text, a
// byte that is not part of a valid UTF-8 sequence is a character of the code page (what a file
// saved by a Windows editor holds); a whole file is one or the other (utf8Text). Pure functions;
// nothing is kept.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The UTF-8 byte order mark.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The code point of a code page byte (0x81, 0x8D, 0x8F, 0x90 and 0x9D, which the code page leaves
// undefined: the C1 control of that value).
std::uint32_t cp1252CodePoint(unsigned char byte);

// The code page byte of a code point; false when the code page lacks it (the C1 controls
// U+0080..U+009F included, which only stand in for the undefined bytes).
bool cp1252Byte(std::uint32_t cp, unsigned char& byte);

// The code point of the character that starts at s[i] (i < s.size()): a valid UTF-8 sequence (no
// overlong form, no surrogate, nothing above U+10FFFF) is read as such, any other byte as a code
// page character. i moves past it.
std::uint32_t nextCodePoint(std::string_view s, std::size_t& i);

// Appends the UTF-8 form of a code point (at most U+10FFFF) to `out`.
void appendUtf8(std::uint32_t cp, std::string& out);

// Whether the whole text is valid UTF-8, each sequence as nextCodePoint reads one.
bool isUtf8(std::string_view s);

// The text of a whole file in UTF-8, its encoding decided for the file as a whole: a text that is
// valid UTF-8 throughout comes back unchanged; any other is code page 1252 throughout, each byte
// above 0x7F its own character, so that two code page letters which happen to form a UTF-8
// sequence ("\xDF\x93", "ß“") stay two. A text that starts with the UTF-8 byte order mark is
// UTF-8 with some code page lines, read character by character as nextCodePoint reads it.
std::string utf8Text(std::string_view s);

// How a whole file's text is encoded, as utf8Text decides it.
enum class TextEncoding {
  kUtf8,           // valid UTF-8 throughout, with or without the byte order mark
  kUtf8Marked,     // starts with the byte order mark but holds bytes outside UTF-8 sequences
  kCodePage1252,   // anything else
};
TextEncoding textEncoding(std::string_view s);
// The decision itself, from whether the text is valid UTF-8 and starts with the mark.
inline TextEncoding encodingOf(bool validUtf8, bool marked) {
  if (validUtf8) return TextEncoding::kUtf8;
  return marked ? TextEncoding::kUtf8Marked : TextEncoding::kCodePage1252;
}

// Each byte its own code page character, in UTF-8: the reading of a text of a code page file.
std::string utf8FromCp1252(std::string_view s);

// A valid UTF-8 sequence as it stands, any other byte its code page character (nextCodePoint's
// reading): the reading of a text of a file marked as UTF-8.
std::string utf8FromMarked(std::string_view s);

// The code page bytes of a UTF-8 text, so that utf8FromCp1252 gives the text back: every
// character the code page holds is its byte, and so is each C1 control that stands in for one of
// the five bytes the code page leaves undefined. A byte outside a valid sequence reads as its code
// page character, as nextCodePoint reads it. False, with `out` unchanged, when a character has no
// byte in the code page (U+03A9, U+8A9E...).
bool cp1252FromUtf8(std::string_view s, std::string& out);

// Whether cp1252FromUtf8 can write the text.
bool cp1252Holds(std::string_view s);

}  // namespace platform
