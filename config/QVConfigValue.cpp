/*
 * QVConfigValue keeps one settings value as text and converts ints, doubles, flags, arrays and
 * string lists to and from it. Each setter builds text and passes it through setText, which
 * refuses text holding a line break and marks the value as set. loadText stores text without that
 * check and without touching isSet_. Readers parse text_ on demand, splitting on a separator where
 * several numbers or fields are held, and variables are expanded only by asExpandedText.
 */
#include "config/QVConfigValue.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>

#include "config/TextUtilities.h"
#include "config/VariableExpansion.h"

namespace {

// Casting to unsigned char keeps std::isspace defined for bytes above 0x7F.
const char* skipWhite(const char* p) {
  while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
  return p;
}

bool equalsIgnoreCase(const RWCString& text, const char* word) {
  // The length test makes this a whole-word match, so "YES" matches "yes" but "yesno" does not.
  return text.length() == std::strlen(word) && text.compare(word, RWCString::ignoreCase) == 0;
}

// Every finite double is a whole multiple of 2^-1074, so its decimal fraction ends within 1074
// digits: more decimals are zeros.
constexpr int kExactDecimals = 1074;

// "%.*f" of value with `precision` decimals (a negative one means 6), for every precision.
RWCString fixedText(double value, int precision) {
  // Precisions up to 1074, including negative ones, go straight to formatDouble; above that, the
  // exact digits are padded with zeros, so precision 1080 gives 1074 digits plus six '0's.
  if (precision <= kExactDecimals) return formatDouble(value, precision, '.');
  if (!std::isfinite(value)) return formatDouble(value, 0, '.');  // "inf" or "nan" alone
  RWCString text = formatDouble(value, kExactDecimals, '.');
  text.append('0', static_cast<std::size_t>(precision - kExactDecimals));
  return text;
}

// The first `count` of `values` in "%.*f", joined by ','.
template <class Values>
RWCString joinNumbers(const Values& values, std::size_t count, int precision) {
  // A count of zero gives empty text.
  RWCString out;
  for (std::size_t i = 0; i < count; ++i) {
    if (i) out.append(",");
    out.append(fixedText(static_cast<double>(values[i]), precision));
  }
  return out;
}

}  // namespace

bool QVConfigValue::holdsLineBreak(const char* text, std::size_t n) {
  // Either CR or LF alone counts, since either would split the saved line.
  return std::memchr(text, '\n', n) != nullptr || std::memchr(text, '\r', n) != nullptr;
}

bool QVConfigValue::setText(const char* text) {
  return setText(RWCString(text ? text : ""));
}

bool QVConfigValue::setText(const RWCString& text) {
  // On refusal text_ and isSet_ stay unchanged and false is returned.
  if (holdsLineBreak(text.data(), text.length())) return false;
  text_ = text;
  isSet_ = 1;
  return true;
}

bool QVConfigValue::append(const char* text) {
  // A null pointer appends nothing but still marks the value as set; a line break is refused
  // before anything changes.
  if (text && holdsLineBreak(text, std::strlen(text))) return false;
  if (text) text_.append(text);
  isSet_ = 1;
  return true;
}

void QVConfigValue::loadText(const RWCString& text) { text_ = text; }

void QVConfigValue::setInt(int value) { setText(intToText(value)); }

void QVConfigValue::setDouble(double value, int precision) { setText(fixedText(value, precision)); }

void QVConfigValue::setBool(bool flag) { setText(flag ? "YES" : "NO"); }

void QVConfigValue::setDoubleArray(const double* values, std::size_t count, int precision) {
  // Null values store empty text, which still marks the value as set.
  setText(values ? joinNumbers(values, count, precision) : RWCString());
}

void QVConfigValue::setFloatArray(const float* values, std::size_t count, int precision) {
  setText(values ? joinNumbers(values, count, precision) : RWCString());
}

void QVConfigValue::setIntArray(const int* values, std::size_t count) {
  RWCString out;
  for (std::size_t i = 0; values && i < count; ++i) {
    if (i) out.append(",");
    out.append(intToText(values[i]));
  }
  setText(out);
}

void QVConfigValue::setIntVector(const RWTValOrderedVector<int>& values) {
  RWCString out;
  for (std::size_t i = 0; i < values.count(); ++i) {
    if (i) out.append(",");
    out.append(intToText(values[i]));
  }
  setText(out);
}

void QVConfigValue::setDoubleVector(const RWTValOrderedVector<double>& values, int precision) {
  setText(joinNumbers(values, values.count(), precision));
}

// The separator and quote are written unchecked, so {"a","b"} with ',' and '"' gives "a","b" (each
// item quoted); a quote of 0 means no quoting, and a line break anywhere makes the result false.
bool QVConfigValue::setStringVector(const RWTValOrderedVector<RWCString>& values, char separator,
                                    char quote) {
  RWCString out;
  for (std::size_t i = 0; i < values.count(); ++i) {
    if (i) out.append(separator, 1);
    if (quote) out.append(quote, 1);
    out.append(values[i]);
    if (quote) out.append(quote, 1);
  }
  return setText(out);
}

void QVConfigValue::clearText() { text_ = RWCString(); }

RWCString QVConfigValue::asExpandedText() const { return expandVariables(text_); }

double QVConfigValue::asDouble() const { return atofClassic(text_.data()); }

int QVConfigValue::asInt() const { return atoiClassic(text_.data()); }

bool QVConfigValue::asBool() const {
  // Any case of yes, ja or true is true; otherwise only text reading as the integer 1 is, so "2"
  // or "no" give false.
  if (equalsIgnoreCase(text_, "yes") || equalsIgnoreCase(text_, "ja") ||
      equalsIgnoreCase(text_, "true"))
    return true;
  return asInt() == 1;
}

std::size_t QVConfigValue::asDoubleArray(double* out, std::size_t count) const {
  if (!out) return 0;
  // Fields split on ',' with no quote character; at most count are written and the number written
  // is returned.
  RWTValOrderedVector<RWCString> fields = splitFields(text_, ',', '\0');
  std::size_t n = 0;
  for (; n < count && n < fields.count(); ++n) out[n] = atofClassic(fields[n].data());
  return n;
}

std::size_t QVConfigValue::asFloatArray(float* out, std::size_t count) const {
  if (!out) return 0;
  RWTValOrderedVector<RWCString> fields = splitFields(text_, ',', '\0');
  std::size_t n = 0;
  for (; n < count && n < fields.count(); ++n)
    out[n] = static_cast<float>(atofClassic(fields[n].data()));
  return n;
}

std::size_t QVConfigValue::asIntArray(int* out, std::size_t count) const {
  if (!out) return 0;
  RWTValOrderedVector<RWCString> fields = splitFields(text_, ',', '\0');
  std::size_t n = 0;
  for (; n < count && n < fields.count(); ++n) out[n] = atoiClassic(fields[n].data());
  return n;
}

void QVConfigValue::asDoubleVector(RWTValOrderedVector<double>& out, char separator) const {
  out = splitDoubles(text_, separator, '"');
}

void QVConfigValue::asIntVector(RWTValOrderedVector<int>& out, char separator) const {
  out = splitInts(text_, separator, '"');
}

void QVConfigValue::asStringList(RWTValOrderedVector<RWCString>& out, char separator,
                                 char quote) const {
  out = splitFields(text_, separator, quote);
}

bool QVConfigValue::parseDouble(const char* text, double& value) {
  const char* end = nullptr;
  const double parsed = strtodClassic(text, &end);
  // Fails when no character was consumed, leaving value unchanged.
  if (text == nullptr || end == text) return false;
  value = parsed;
  return true;
}

bool QVConfigValue::parseInt(const char* text, int& value) {
  if (!text) return false;
  const char* p = skipWhite(text);
  bool negative = false;
  // A sign is optional, but one must be followed by a digit, so "+" or "-x" fail.
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
  long long v = 0;
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
    // Accumulation stops once v passes INT_MAX, so long digit runs cannot overflow long long;
    // "-2147483649" ends at 2147483649, is negated and clamped to INT_MIN.
    if (v < static_cast<long long>(INT_MAX) + 1) v = v * 10 + (*p - '0');
  }
  if (negative) v = -v;
  if (v > INT_MAX) v = INT_MAX;
  if (v < INT_MIN) v = INT_MIN;
  // Characters after the digits are ignored, so "12abc" gives 12.
  value = static_cast<int>(v);
  return true;
}
