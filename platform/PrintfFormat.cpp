#include "platform/PrintfFormat.h"

#include <printf.h>

#include <climits>
#include <cstddef>
#include <cstring>

namespace platform {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The value of the digits from `p` to `end` as the C library reads them: -1 beyond INT_MAX.
long numberValue(const char* p, const char* end) {
  long value = 0;
  for (; p < end; ++p) {
    value = value * 10 + (*p - '0');
    if (value > INT_MAX) return -1;
  }
  return value;
}

// An argument number at `p` ("2$"), which names the argument of the conversion, of its '*' width
// or of its precision: after its '$', or `p` when none stands there. The library takes digits
// that read as 0 for no number; a number beyond INT_MAX it skips as the conversion's own one (and
// it still counts as numbered here) but not as a width's or precision's (`ownNumber`).
const char* afterArgumentNumber(const char* p, bool ownNumber, PrintfConversion& conversion) {
  const char* q = p;
  while (isDigit(*q)) ++q;
  if (q == p || *q != '$') return p;
  const long value = numberValue(p, q);
  if (value == 0 || (value < 0 && !ownNumber)) return p;
  conversion.numbered = true;
  return q + 1;
}

// After a field width or precision at `p`: digits, or '*' with its argument number if any.
const char* afterWidth(const char* p, PrintfConversion& conversion) {
  if (*p == '*') return afterArgumentNumber(p + 1, false, conversion);
  while (isDigit(*p)) ++p;
  return p;
}

// After the length modifier at `p`, if one stands there: the library reads one ("hh" and "ll"
// being single ones); a second letter is the conversion letter.
const char* afterLength(const char* p) {
  if ((p[0] == 'h' || p[0] == 'l') && p[1] == p[0]) return p + 2;
  return *p && std::strchr("hlLqjzZt", *p) ? p + 1 : p;
}

// Whether every conversion of the format takes its arguments in turn and is complete: false when
// one numbers its argument (which the C library reads before anything else of a conversion) or
// the argument of a '*' width or precision ("%*1$s", "%.*2$d": the library's parser gives such a
// width the slot of the argument it names, and formatting then reads that argument as the width
// too), or the format ends inside one (after its flags, width, precision or length, before its
// letter), which the C language leaves undefined.
bool plainConversions(const char* format) {
  PrintfConversion c;
  for (const char* p = format; nextPrintfConversion(p, c); p = c.end)
    if (c.numbered || !*c.letter) return false;
  return true;
}

}  // namespace

bool nextPrintfConversion(const char* from, PrintfConversion& conversion) {
  const char* p = from;
  for (; *p; ++p) {
    if (*p != '%') continue;
    if (p[1] != '%') break;
    ++p;   // "%%"
  }
  if (!*p) return false;
  conversion = PrintfConversion{};
  conversion.percent = p++;
  p = afterArgumentNumber(p, true, conversion);
  while (*p && std::strchr(" +-#0'I", *p)) ++p;
  p = afterWidth(p, conversion);
  if (*p == '.') p = afterWidth(p + 1, conversion);
  p = afterLength(p);
  conversion.letter = p;
  conversion.end = *p ? p + 1 : p;
  return true;
}

bool printfArgumentKinds(const char* format, std::vector<int>& kinds) {
  kinds.clear();
  if (!format || !plainConversions(format)) return false;
  const std::size_t count = ::parse_printf_format(format, 0, nullptr);
  kinds.assign(count, PA_LAST);
  if (count > 0) ::parse_printf_format(format, count, kinds.data());
  return true;
}

}  // namespace platform
