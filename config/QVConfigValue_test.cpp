/*
 * Unit tests for QVConfigValue. Each test builds a fresh value, drives it through setters or raw
 * text, and checks the stored text, the set flag or the numbers read back. Setter cases run from a
 * table of lambdas, so one loop checks both text and flag for every case. Precision cases compare
 * against the C library's own "%.*f" output, made by printfFixed. The locale test switches
 * LC_NUMERIC to a decimal-comma locale and restores "C" before asserting, so a failing expectation
 * never leaves the process in that locale.
 */
#include "config/QVConfigValue.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>


namespace {

// Each case pairs a name, used only in failure messages, with a plain function pointer;
// capture-less lambdas convert to it, so one loop can run every setter.
TEST(QVConfigValue, SettersWriteTextAndMarkSet) {
  struct Case {
    const char* name;
    void (*set)(QVConfigValue&);
    const char* text;
  };
  // Static storage lets the capture-less lambdas below refer to these arrays; capturing them would
  // stop the lambdas converting to the function pointer in Case.
  static const double doubles[] = {1.5, -0.25, 3};
  static const float floats[] = {0.5f, 2.0f};
  static const int ints[] = {1, -2, 30};
  // The expected texts follow printf: with one decimal, -0.25 is written "-0.2" and 3 is written
  // "3.0", and an empty int array gives the empty text while still marking the value set.
  const Case cases[] = {
      {"text", [](QVConfigValue& v) { v.setText("abc"); }, "abc"},
      {"null", [](QVConfigValue& v) { v.setText(static_cast<const char*>(nullptr)); }, ""},
      {"int", [](QVConfigValue& v) { v.setInt(-42); }, "-42"},
      {"double default", [](QVConfigValue& v) { v.setDouble(2.5); }, "2.50"},
      {"double 0", [](QVConfigValue& v) { v.setDouble(2.4, 0); }, "2"},
      {"double 4", [](QVConfigValue& v) { v.setDouble(-1.0 / 3, 4); }, "-0.3333"},
      // printf takes a negative precision as none given: six decimals.
      {"double -1", [](QVConfigValue& v) { v.setDouble(2.5, -1); }, "2.500000"},
      {"doubles -1", [](QVConfigValue& v) { v.setDoubleArray(doubles, 2, -3); }, "1.500000,-0.250000"},
      {"floats -1", [](QVConfigValue& v) { v.setFloatArray(floats, 1, -1); }, "0.500000"},
      {"vector -1",
       [](QVConfigValue& v) {
         RWTValOrderedVector<double> d;
         d.append(2.5);
         d.append(-1);
         v.setDoubleVector(d, -1);
       },
       "2.500000,-1.000000"},
      {"bool yes", [](QVConfigValue& v) { v.setBool(true); }, "YES"},
      {"bool no", [](QVConfigValue& v) { v.setBool(false); }, "NO"},
      {"doubles", [](QVConfigValue& v) { v.setDoubleArray(doubles, 3, 1); }, "1.5,-0.2,3.0"},
      {"floats", [](QVConfigValue& v) { v.setFloatArray(floats, 2, 2); }, "0.50,2.00"},
      {"ints", [](QVConfigValue& v) { v.setIntArray(ints, 3); }, "1,-2,30"},
      {"no ints", [](QVConfigValue& v) { v.setIntArray(ints, 0); }, ""},
      {"strings quoted",
       [](QVConfigValue& v) {
         RWTValOrderedVector<RWCString> s;
         s.append("a");
         s.append("b c");
         v.setStringVector(s, ';', '"');
       },
       "\"a\";\"b c\""},
      {"append",
       [](QVConfigValue& v) {
         v.setText("x");
         v.append("yz");
       },
       "xyz"},
  };
  // Every case starts from a default value, so the flag check before c.set shows that this setter
  // set the flag, not an earlier case.
  for (const Case& c : cases) {
    QVConfigValue v;
    EXPECT_FALSE(v.isSet());
    c.set(v);
    EXPECT_EQ(v.asText(), c.text) << c.name;
    EXPECT_TRUE(v.isSet()) << c.name;
  }
}

// Setting the flag back to false after setText isolates clearText: if clearText marked the value
// set, the last check would fail.
TEST(QVConfigValue, ClearTextKeepsTheFlag) {
  QVConfigValue v;
  v.setText("x");
  v.setIsSet(false);
  v.clearText();
  EXPECT_TRUE(v.isEmpty());
  EXPECT_FALSE(v.isSet());
}

// %.2f of 1e300 writes all 301 integer digits, a point and two decimals, 304 characters in all.
// Only the leading digits are compared, because the double nearest 1e300 is not exactly a power of
// ten.
TEST(QVConfigValue, HugeDoublesNeedNoFixedBuffer) {
  QVConfigValue v;
  v.setDouble(1e300, 2);
  EXPECT_EQ(v.asText().length(), 301u + 3u);
  EXPECT_EQ(std::string(v.text()).substr(0, 4), "1000");
  EXPECT_DOUBLE_EQ(v.asDouble(), 1e300);
}

// "%.*f" of value with `precision` decimals, as the C library writes it.
std::string printfFixed(double value, int precision) {
  // snprintf with a null buffer and size 0 returns the length the text needs, not counting the
  // terminator. The string gets one extra byte for the '\0' snprintf writes, then is cut back to
  // n.
  const int n = std::snprintf(nullptr, 0, "%.*f", precision, value);
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%.*f", precision, value);
  text.resize(static_cast<std::size_t>(n));
  return text;
}

// However many decimals are asked for, each setter writes what "%.*f" writes: beyond 1,100 the
// text was empty (and "," for two elements), and no number could be read back.
TEST(QVConfigValue, SettersWriteEveryPrecisionAsPrintfDoes) {
  // 1074 decimals write the smallest subnormal 5e-324 exactly; larger precisions only add zeros.
  // The values add negative zero, the most negative finite double, both infinities and NaN of both
  // signs.
  const double inf = std::numeric_limits<double>::infinity();
  const double values[] = {2.5, -0.1, 1.0 / 3, 5e-324, -1.7976931348623157e308, -0.0,
                           inf, -inf, NAN, std::copysign(NAN, -1.0)};
  for (int precision : {1074, 1075, 1100, 1101, 1200, 5000}) {
    for (double value : values) {
      QVConfigValue v;
      v.setDouble(value, precision);
      EXPECT_EQ(std::string(v.text()), printfFixed(value, precision)) << value << " " << precision;
      // Every finite double has at most 1074 fractional decimal digits, so at these precisions the
      // text is exact and reading it back must give the same value; NaN never compares equal, so
      // non-finite values are only compared as text.
      if (std::isfinite(value)) {
        EXPECT_EQ(v.asDouble(), value) << value << " " << precision;
      }
    }
    // Two-element arrays show the ',' separator and that each element is formatted alike. The
    // floats are compared with printfFixed of the float promoted to double, as a variadic printf
    // receives it.
    const double pair[] = {2.5, inf};
    const float floats[] = {0.1f, -3.0f};
    RWTValOrderedVector<double> vector;
    vector.append(-0.1);
    vector.append(5e-324);
    QVConfigValue doubles, floatsValue, vectorValue;
    doubles.setDoubleArray(pair, 2, precision);
    floatsValue.setFloatArray(floats, 2, precision);
    vectorValue.setDoubleVector(vector, precision);
    EXPECT_EQ(std::string(doubles.text()),
              printfFixed(2.5, precision) + "," + printfFixed(inf, precision));
    EXPECT_EQ(std::string(floatsValue.text()),
              printfFixed(0.1f, precision) + "," + printfFixed(-3.0f, precision));
    EXPECT_EQ(std::string(vectorValue.text()),
              printfFixed(-0.1, precision) + "," + printfFixed(5e-324, precision));
  }
}

// Leading zeros and a leading blank still give the integer 1 ("01", " 1"). A trailing blank or
// extra characters after a word ("yes ", "true1") give false, and so does "2", since only the
// integer value 1 counts.
TEST(QVConfigValue, ReadsBooleans) {
  const std::pair<const char*, bool> cases[] = {
      {"yes", true}, {"YeS", true}, {"JA", true},  {"tRuE", true}, {"1", true},
      {"01", true},  {" 1", true},  {"NO", false}, {"", false},    {"2", false},
      {"yes ", false}, {"true1", false}, {"0", false},
  };
  for (const auto& c : cases) {
    QVConfigValue v;
    v.setText(c.first);
    EXPECT_EQ(v.asBool(), c.second) << '"' << c.first << '"';
  }
}

TEST(QVConfigValue, ReadsNumbersLikeTheCLibrary) {
  QVConfigValue v;
  v.setText(" 12.5abc");
  EXPECT_DOUBLE_EQ(v.asDouble(), 12.5);
  EXPECT_EQ(v.asInt(), 12);
  v.setText("x");
  EXPECT_EQ(v.asDouble(), 0.0);
  EXPECT_EQ(v.asInt(), 0);
  v.setText("99999999999");
  // 99999999999 exceeds the int range, so asInt returns INT_MAX instead of overflowing.
  EXPECT_EQ(v.asInt(), 2147483647);  // clamped, never undefined
  // Out of range through the digits alone: underflow to 0, overflow to +inf.
  v.setText(("0." + std::string(5000, '0') + "1").c_str());
  // 5001 decimals put the 1 at 10^-5001, far below the smallest subnormal near 4.9e-324, so the
  // value underflows to 0.
  EXPECT_EQ(v.asDouble(), 0.0);
  v.setText(("1" + std::string(6000, '0') + "e-10").c_str());
  // 6001 digits with e-10 still leave about 10^5990, far above the double maximum near 1.8e308, so
  // the result is HUGE_VAL, which is +inf.
  EXPECT_EQ(v.asDouble(), HUGE_VAL);
}

TEST(QVConfigValue, SplitsListsIntoArraysAndVectors) {
  QVConfigValue v;
  // Three entries: "x" holds no number and gives 0, but it still counts as written.
  v.setText("1.5, 2,x");
  double d[5] = {9, 9, 9, 9, 9};
  EXPECT_EQ(v.asDoubleArray(d, 5), 3u);
  EXPECT_DOUBLE_EQ(d[0], 1.5);
  EXPECT_DOUBLE_EQ(d[1], 2);
  EXPECT_DOUBLE_EQ(d[2], 0);
  EXPECT_DOUBLE_EQ(d[3], 9);  // beyond the list: untouched

  v.setText("4,5");
  int i[5] = {0};
  EXPECT_EQ(v.asIntArray(i, 5), 2u);
  EXPECT_EQ(i[1], 5);
  // A count of 1 stops after one entry, even though the list holds two.
  EXPECT_EQ(v.asIntArray(i, 1), 1u);
  float f[2];
  EXPECT_EQ(v.asFloatArray(f, 2), 2u);
  EXPECT_FLOAT_EQ(f[0], 4.0f);

  // With ';' as separator the quoted entry keeps its comma and loses its quotes. The int vector
  // gets one element per ';' entry, and the 77 put in first is gone.
  v.setText("\"1,5\";2");
  RWTValOrderedVector<RWCString> strings;
  v.asStringList(strings, ';', '"');
  ASSERT_EQ(strings.count(), 2u);
  EXPECT_EQ(strings[0], "1,5");
  RWTValOrderedVector<int> ints;
  ints.append(77);  // replaced, not appended to
  v.asIntVector(ints, ';');
  ASSERT_EQ(ints.count(), 2u);
  EXPECT_EQ(ints[1], 2);
  RWTValOrderedVector<double> doubles;
  v.setText("0.5|0.25");
  v.asDoubleVector(doubles, '|');
  ASSERT_EQ(doubles.count(), 2u);
  EXPECT_DOUBLE_EQ(doubles[1], 0.25);

  RWTValOrderedVector<double> out;
  out.append(1.25);
  out.append(-2);
  // Precision 3 pads "-2" to "-2.000", the same as the scalar setter would.
  v.setDoubleVector(out, 3);
  EXPECT_EQ(v.asText(), "1.250,-2.000");
  RWTValOrderedVector<int> iv;
  iv.append(7);
  v.setIntVector(iv);
  EXPECT_EQ(v.asText(), "7");
}

TEST(QVConfigValue, ParsesOneNumberOrNone) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  const Case cases[] = {
      {"1.5", true, 1.5}, {"  -2e3x", true, -2000}, {"+4", true, 4},
      {"", false, 0},     {"abc", false, 0},         {"+-1", false, 0},
      {"1e999", true, HUGE_VAL}, {"0x1A", true, 26},  {" 0x1.8p1", true, 3},
      {"-0x10z", true, -16},     {"0x", true, 0},     {"infinity", true, HUGE_VAL},
  };
  for (const Case& c : cases) {
    // d starts at 123, so every failing case also proves the value untouched. "+-1" fails because
    // only one sign is read; "0x" reads the "0" and stops at "x"; "-0x10z" stops at 'z'.
    double d = 123;
    EXPECT_EQ(QVConfigValue::parseDouble(c.text, d), c.ok) << c.text;
    EXPECT_EQ(d, c.ok ? c.value : 123) << c.text;
  }
  int i = 5;
  EXPECT_FALSE(QVConfigValue::parseInt("-", i));
  EXPECT_EQ(i, 5);
  // Reading stops at '.', so " -12.7" gives -12 with no rounding.
  EXPECT_TRUE(QVConfigValue::parseInt(" -12.7", i));
  EXPECT_EQ(i, -12);
  EXPECT_TRUE(QVConfigValue::parseInt("-99999999999", i));
  // Written as -2147483647 - 1 because the literal 2147483648 does not fit an int; the value
  // parsed from "-99999999999" is clamped to INT_MIN.
  EXPECT_EQ(i, -2147483647 - 1);
}

// A locale with a decimal comma, when the machine has one.
bool selectCommaLocale() {
  // setlocale returns null for a name the machine lacks, so the names are tried in turn. On
  // success LC_NUMERIC stays switched, and the caller must restore "C".
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "nl_NL.UTF-8"})
    if (std::setlocale(LC_NUMERIC, name)) return true;
  return false;
}

TEST(QVConfigValue, NumbersIgnoreTheLocale) {
  if (!selectCommaLocale()) GTEST_SKIP() << "no locale with a decimal comma on this machine";
  // Both the written text and the read number are captured while the comma locale is active; the
  // expectations run only after "C" is restored.
  QVConfigValue v;
  v.setDouble(2.5);
  const RWCString written = v.asText();
  v.setText("0.75");
  const double read = v.asDouble();
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(written, "2.50");
  EXPECT_DOUBLE_EQ(read, 0.75);
}

}  // namespace
