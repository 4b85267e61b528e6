#pragma once
// What the C library's printf family reads from its arguments for a format, told by the C
// library's own parser, so that a format from outside the program (a translated message) can be
// checked before it is used with arguments made for another format; and the conversions of a
// format as written, for checks of what they write.

#include <vector>

namespace platform {

// One conversion of a printf format as written, read as the C library reads it: an argument
// number ("2$"), then flags (" +-#0'I"), a field width (digits, '*' or "*n$"), a precision ('.'
// and the same), one length modifier ("hh", "h", "ll", "l", "L", "q", "j", "z", "Z", "t"), and the
// conversion letter, whatever character stands there.
struct PrintfConversion {
  const char* percent = nullptr;   // its '%'
  const char* letter = nullptr;    // its conversion letter; the format's NUL when it ends inside
  const char* end = nullptr;       // just after its letter; the NUL when it ends inside
  bool numbered = false;           // it names its argument, or a '*' width's or precision's, by
                                   // number ("%2$s", "%*1$s", "%.*2$d")
};

// The first conversion of `format` at or after `from` ("%%" writes a '%' and is none): true with
// `conversion` set, false when none follows. The next one is sought from `conversion.end`.
bool nextPrintfConversion(const char* from, PrintfConversion& conversion);

// The arguments that formatting with `format` reads, in order, each as an argument kind code of
// the C library (an int, a char, a text, a pointer, a double, with its size and pointer flags;
// two codes are the same kind only when equal). A '*' width or precision is an int argument of
// its own; a conversion the library does not know reads nothing, as when it formats. False (kinds
// empty) for a format that numbers its arguments ("%2$s") or the argument of a '*' width or
// precision ("%*1$s"), whose kinds say nothing of the order in which they are read or of an
// argument read both as a width and as a value, for one that ends inside a conversion ("Six %"),
// and for a null format.
bool printfArgumentKinds(const char* format, std::vector<int>& kinds);

}  // namespace platform
