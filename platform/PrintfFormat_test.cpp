#include "platform/PrintfFormat.h"

#include <printf.h>

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(PrintfFormatTest, KindsAsTheLibraryReadsThem) {
  const struct {
    const char* format;
    std::vector<int> kinds;
  } cases[] = {
      {"%d Teile in %s", {PA_INT, PA_STRING}},
      {"100%% %s", {PA_STRING}},
      {"%-10.3ld|%c|%f|%p", {PA_INT | PA_FLAG_LONG, PA_CHAR, PA_DOUBLE, PA_POINTER}},
      {"%*.*s", {PA_INT, PA_INT, PA_STRING}},
      // Digits after a '*' without a '$' are neither a number nor a width: the library takes them
      // as an unknown conversion letter that reads only its '*' width.
      {"%-*d %*1s", {PA_INT, PA_INT, PA_INT}},
      {"%*5d", {PA_INT}},
      // A conversion the library does not know reads nothing; what follows it is plain text.
      {"%5-d Teile in %s", {PA_STRING}},
      {"%.5.3d von %s", {PA_STRING}},
      {"%.5.12x %s", {PA_STRING}},
      {"no conversion", {}},
  };
  for (const auto& c : cases) {
    std::vector<int> kinds{99};
    EXPECT_TRUE(printfArgumentKinds(c.format, kinds)) << c.format;
    EXPECT_EQ(kinds, c.kinds) << c.format;
  }
}

// Each conversion as written: where its '%' and its letter stand, and whether it numbers an
// argument, read in the C library's order, so that the next conversion starts where the
// library's does.
TEST(PrintfFormatTest, ConversionsAsWritten) {
  struct Found {
    int percent;
    char letter;
    bool numbered;
    bool operator==(const Found&) const = default;
  };
  const struct {
    const char* format;
    std::vector<Found> found;
  } cases[] = {
      {"%d Teile in %s", {{0, 'd', false}, {12, 's', false}}},
      {"100%% %-10.3ld %%%c", {{6, 'd', false}, {17, 'c', false}}},
      {"%hhd%lld%hd%Lf%qd%jd%zd%Zd%td", {{0, 'd', false}, {4, 'd', false}, {8, 'd', false},
                                         {11, 'f', false}, {14, 'd', false}, {17, 'd', false},
                                         {20, 'd', false}, {23, 'd', false}, {26, 'd', false}}},
      {"%I'0300s %.s", {{0, 's', false}, {9, 's', false}}},
      {"%2$s %1$d", {{0, 's', true}, {5, 'd', true}}},
      {"%*1$s|%-*1$s|%.*2$d|%5.*1$s", {{0, 's', true}, {6, 's', true}, {13, 'd', true},
                                       {20, 's', true}}},
      {"%99999999999$s", {{0, 's', true}}},   // beyond any int: skipped, still refused
      // Digits after a '*' without a '$', or reading as 0 or beyond any int, are the letter.
      {"%*d %*1s %*0$d %*99999999999$d", {{0, 'd', false}, {4, '1', false}, {9, '0', false},
                                          {15, '9', false}}},
      {"%0$s", {{0, '$', false}}},          // "0" is the zero flag
      // A flag after the width, a second precision or length, is the letter; the library reads
      // what follows as text, so the next conversion is the one it takes.
      {"%5-%300d", {{0, '-', false}, {3, 'd', false}}},
      {"%.5.3d", {{0, '.', false}}},
      {"%l5d %qqqx %lh%300d %Z", {{0, '5', false}, {5, 'q', false}, {11, 'h', false},
                                  {14, 'd', false}, {20, '\0', false}}},
      {"Six %", {{4, '\0', false}}},
      {"%5.3l", {{0, '\0', false}}},
      {"%3$", {{0, '\0', true}}},
      {"no conversion %%", {}},
  };
  for (const auto& c : cases) {
    std::vector<Found> found;
    PrintfConversion conversion;
    for (const char* p = c.format; nextPrintfConversion(p, conversion); p = conversion.end) {
      found.push_back({static_cast<int>(conversion.percent - c.format), *conversion.letter,
                       conversion.numbered});
      EXPECT_EQ(conversion.end, conversion.letter + (*conversion.letter ? 1 : 0)) << c.format;
    }
    EXPECT_TRUE(found == c.found) << c.format;
  }
}

TEST(PrintfFormatTest, NumberedOrUnfinishedConversionsAreNotJudged) {
  const char* const formats[] = {
      "%2$s %1$d", "%1$s", "%1$*2$d", "Six %", "%-", "%5.3l", nullptr,
      // A numbered '*' width or precision in a conversion that takes its value in turn: the
      // library gives the width the value's slot, so the kinds show a text where an int is read.
      "Metafile %*1$s not found!", "%-*1$s", "%.*1$s", "%5.*1$s", "%d %-10.*2$s", "%*2$.*1$d",
      "%*10$d", "%0*1$d", "%'*1$d", "%*1$ld",
      // Unfinished as the library reads them: a length modifier is one, and 'Z' is one.
      "File %Z", "%hh", "%5.3ll"};
  for (const char* format : formats) {
    std::vector<int> kinds{99};
    EXPECT_FALSE(printfArgumentKinds(format, kinds)) << (format ? format : "null");
    EXPECT_TRUE(kinds.empty());
  }
  std::vector<int> kinds;
  EXPECT_TRUE(printfArgumentKinds("%% 5$ %%1$d", kinds)) << "no conversion numbers anything";
  EXPECT_TRUE(kinds.empty());
}

}  // namespace
}  // namespace platform
