#include "platform/PrintfFormat.h"

#include <printf.h>

#include <cstddef>
#include <cstring>

namespace platform {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// After the digits at `p`: the '$' that ends them, making them an argument number, or null.
const char* numberEnd(const char* p) {
  const char* q = p;
  while (isDigit(*q)) ++q;
  return q > p && *q == '$' ? q : nullptr;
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
  if (const char* dollar = numberEnd(p)) {
    conversion.numbered = true;
    p = dollar + 1;
  }
  while (*p && std::strchr("-+ #0'I123456789.*", *p)) {
    if (*p++ != '*') continue;
    if (const char* dollar = numberEnd(p)) {
      conversion.numbered = true;
      p = dollar + 1;
    }
  }
  while (*p && std::strchr("hlLqjzt", *p)) ++p;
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
