// The file readers behind _acisin and _.linetype.

#include "host/LineTypeFile.h"
#include "host/SatFile.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace kxhost {
namespace {

const char* kHead = "700 0 0 0\n@7 unknown 14 ACIS 7.0 NT 24 Thu Jan 01 00:00:00 2026\n1 1e-06 1e-10\n";

TEST(SatFileTest, CountsBodyRecordsInEveryRecordForm) {
  struct Case {
    std::string records;
    int bodies;
  } cases[] = {
      {"body $-1 $1 $-1 $-1 #\nlump $-1 #\n", 1},
      {"-0 body $-1 $1 #\n-1 lump $-1 #\n-2 body $-1 $-1 #\n", 2},
      // A counted string holding '#' and the word body does not end or start a record.
      {"-0 body $-1 #\n-1 string_attrib @9 a # body  $-1 #\n", 1},
      // A record may run over several lines.
      {"body $-1\n $-1 $-1\n #\n", 1},
  };
  for (const Case& c : cases) {
    SatFile f;
    std::string error;
    ASSERT_TRUE(f.parse(kHead + c.records, error)) << c.records << ": " << error;
    EXPECT_EQ(f.bodyCount(), c.bodies) << c.records;
    EXPECT_EQ(f.version(), 700);
  }
}

TEST(SatFileTest, RefusesMalformedHeaders) {
  const char* bad[] = {
      "",
      "700 0 1 0\nproduct\n",                                   // too short
      "seven 0 1 0\nproduct\n1 1e-6 1e-10\nbody #\n",           // not numbers
      "20 0 1 0\nproduct\n1 1e-6 1e-10\nbody #\n",              // implausible version
      "700 0 1 0\n   \n1 1e-6 1e-10\nbody #\n",                 // empty product line
      "700 0 1 0\nproduct\n1 1e-6\nbody #\n",                   // two numbers on line 3
      "700 0 1 0\nproduct\n1 1e-6 nan\nbody #\n",               // not finite
  };
  for (const char* text : bad) {
    SatFile f;
    std::string error;
    EXPECT_FALSE(f.parse(text, error)) << text;
    EXPECT_FALSE(error.empty());
  }
}

// A file cut short, a byte the drawing cannot keep, a pointer into nothing and bodies that
// share a body are refused with a reason; a body count of 0 and more records than counted pass.
TEST(SatFileTest, RefusesFilesThatCannotMakeWholeSolids) {
  struct Case {
    const char* head;
    const char* records;
    const char* reason;  // part of the error; null: accepted
  } cases[] = {
      {"700 2 1 0", "body $-1 $1 $-1 $-1 #\nlump $-1 $-1 $-1 $0", "not ended by '#'"},
      {"700 2 1 0", "body $-1 $1 $-1 $-1 #\nlump $-1 @20 cut", "not ended by '#'"},
      {"700 3 1 0", "body $-1 $1 $-1 $-1 #\nlump $-1 $-1 $-1 $0 #\n", "counts 3 records, the file holds 2"},
      {"700 3 1 0", "body $-1 $1 $-1 $-1 #\nlump $-1 $-1 $-1 $0 #\nEnd-of-ACIS-data\n", "counts 3"},
      {"700 0 1 0", "body $-1 $1 $-1 $-1 #\nlump $-1 $-1 $-1 $0 #\n", nullptr},
      {"700 1 1 0", "body $-1 $1 $-1 $-1 #\nlump $-1 $-1 $-1 $0 #\n", nullptr},
      {"700 0 1 0", "body $-1 $2 $-1 $-1 #\nlump $-1 $-1 $-1 $0 #\n", "points to record 2"},
      {"700 0 1 0", "body $-1 $-2 $-1 $-1 #\n", "points to record -2"},
      {"700 0 1 0", "body $-1 $99999999999 #\n", "points to record"},
      {"700 0 2 0", "body $-1 $1 #\nbody $-1 $-1 #\n", "records of body 1 reach body 2"},
      {"700 0 1 0", "body\t$-1 $-1 $-1 $-1 #\n", nullptr},  // a tab between words is white space
      {"700 0 1 0", "body $-1 $1 #\nstring_attrib $-1 @3 a\tb $0 #\n",
       "line 5 holds the byte 0x09 inside a string"},
      {"700 0 1 0", "body $-1 $-1 #\nstring_attrib $-1 @6 Gr\xC3\xBC\xC3\x9F" "e #\n", "line 5 holds the byte 0xC3"},
      {"700 0 1 0", "body $-1 $-1 #\n\x7F\n", "line 5 holds the byte 0x7F"},
      {"700 0 1 0", "body $-1 $-1 #\rlump #\n", "line 4 holds the byte 0x0D"},
  };
  for (const Case& c : cases) {
    const std::string text = std::string(c.head) +
                             "\n@7 unknown 14 ACIS 7.0 NT 24 Thu Jan 01 00:00:00 2026\n1 1e-06 1e-10\n" +
                             c.records;
    SatFile f;
    std::string error;
    const bool ok = f.parse(text, error);
    if (!c.reason) {
      EXPECT_TRUE(ok) << text << ": " << error;
      continue;
    }
    EXPECT_FALSE(ok) << text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << text << ": " << error;
  }
}

// Each body's text holds just the records it reaches, in file order and renumbered, with the
// lines it had (a record over two lines, trailing blanks, '#' and '$' inside a counted string);
// records it shares with another body go into both, records no body reaches into none.
TEST(SatFileTest, EachBodyCarriesTheRecordsItReachesRenumbered) {
  const std::string text =
      "700 9 2 0\n@4 test @8 ACIS 7.0 @4 date\n1 1e-06 1e-10\n"
      "-0 body $1 $2 $-1 $-1 #\n"                       // 0: body 1
      "-1 string_attrib $-1 $-1 $0 @11 #x $5 $6 ab #\n"  // 1
      "-2 lump $-1 $-1 $8 $0 #  \n"                     // 2
      "-3 body $-1 $4 $-1 $-1 #\n"                      // 3: body 2
      "-4 lump $-1 $-1 $8\n $3 #\n"                     // 4
      "-5 point $-1 0 0 0 #\n"                          // 5: reached by no one
      "-6 point $-1 1 1 1 #\n"                          // 6: reached by no one
      "-7 point $-1 2 2 2 #\n"                          // 7: reached by no one
      "-8 shell $-1 $-1 $-1 $-1 $-1 $-1 #\n"            // 8: shared
      "End-of-ACIS-data\n";
  SatFile f;
  std::string error;
  ASSERT_TRUE(f.parse(text, error)) << error;
  ASSERT_EQ(f.bodyCount(), 2);
  EXPECT_EQ(f.bodyLines(0), (std::vector<std::string>{
                                "700 4 1 0", "@4 test @8 ACIS 7.0 @4 date", "1 1e-06 1e-10",
                                "-0 body $1 $2 $-1 $-1 #",
                                "-1 string_attrib $-1 $-1 $0 @11 #x $5 $6 ab #",
                                "-2 lump $-1 $-1 $3 $0 #  ",
                                "-3 shell $-1 $-1 $-1 $-1 $-1 $-1 #", "End-of-ACIS-data"}));
  EXPECT_EQ(f.bodyLines(1), (std::vector<std::string>{
                                "700 3 1 0", "@4 test @8 ACIS 7.0 @4 date", "1 1e-06 1e-10",
                                "-0 body $-1 $1 $-1 $-1 #", "-1 lump $-1 $-1 $2", " $0 #",
                                "-2 shell $-1 $-1 $-1 $-1 $-1 $-1 #", "End-of-ACIS-data"}));
  // Asking again gives the same text.
  EXPECT_EQ(f.bodyLines(1)[3], "-0 body $-1 $1 $-1 $-1 #");
}

// Parses `text`, which must be accepted, and gives each body's text.
std::vector<std::vector<std::string>> solidsOf(const std::string& text) {
  SatFile f;
  std::string error;
  EXPECT_TRUE(f.parse(text, error)) << text << ": " << error;
  std::vector<std::vector<std::string>> out;
  for (int b = 0; b < f.bodyCount(); ++b) out.push_back(f.bodyLines(b));
  return out;
}

// Parses `text`, which must be refused with an error that holds `reason`.
void expectRefused(const std::string& text, const char* reason) {
  SatFile f;
  std::string error;
  EXPECT_FALSE(f.parse(text, error)) << text;
  EXPECT_NE(error.find(reason), std::string::npos) << text << ": " << error;
}

// Writers break long records over lines that start with a tab and put tabs between words: each
// tab outside a string is white space and reaches the solid as a blank; the product line's
// strings are read by the file's version.
TEST(SatFileTest, TabsOutsideStringsAreBlanks) {
  const auto solids = solidsOf(
      "700 3 1 0\n@2 ab\t@8 ACIS 7.0 @4 date\n1\t1e-06 1e-10\n"
      "body $-1 $1 $-1 $-1 #\n"
      "lump $-1 $-1 $2\n\t$0 #\n"
      "point\t$-1 \t-152.156 28.843 41.0 \tnull_surface\t#\t\n");
  ASSERT_EQ(solids.size(), 1u);
  EXPECT_EQ(solids[0], (std::vector<std::string>{
                           "700 3 1 0", "@2 ab @8 ACIS 7.0 @4 date", "1 1e-06 1e-10",
                           "body $-1 $1 $-1 $-1 #", "lump $-1 $-1 $2", " $0 #",
                           "point $-1  -152.156 28.843 41.0  null_surface # "}));
  expectRefused("700 0 1 0\n@4 a\tb @4 date\n1 1 1\nbody $-1 #\n",
                "line 2 holds the byte 0x09 inside a string");
}

// A counted string "@N text" is the N bytes after its marker's separator, whatever they are: blanks,
// '#', '$' and line breaks are its own; a tab among them is refused with its line, a tab right
// after them is white space; a count that runs past the end of the file takes the rest of it,
// so the last record has no '#'.
TEST(SatFileTest, CountedStringsAreTheirBytesAlone) {
  const std::string head = "700 0 1 0\n@4 prod @4 acis @4 date\n1 1e-06 1e-10\nbody $1 #\n";
  const struct {
    const char* record;
    const char* solidLine;  // the record's first line in the solid; null: refused
    const char* reason;
  } cases[] = {
      {"string_attrib $-1 @6 a b #c #\n", "string_attrib $-1 @6 a b #c #", nullptr},
      {"string_attrib $-1 @3 abc\t#\n", "string_attrib $-1 @3 abc #", nullptr},
      {"string_attrib $-1 @0 \t$-1 #\n", "string_attrib $-1 @0  $-1 #", nullptr},
      {"string_attrib $-1 @6 ab\n#c $0 #\n", "string_attrib $-1 @6 ab", nullptr},
      {"string_attrib $-1 @5 a\tb c #\n", nullptr, "line 5 holds the byte 0x09 inside a string"},
      {"string_attrib $-1 @8 ab\ncd\tx #\n", nullptr,
       "line 6 holds the byte 0x09 inside a string"},
      {"string_attrib $-1 @50 abc #\n", nullptr, "the last record is not ended by '#'"},
      {"string_attrib $-1 @9999999 abc #\n", nullptr, "the last record is not ended by '#'"},
  };
  for (const auto& c : cases) {
    if (!c.solidLine) {
      expectRefused(head + c.record, c.reason);
      continue;
    }
    const auto solids = solidsOf(head + c.record);
    ASSERT_EQ(solids.size(), 1u) << c.record;
    ASSERT_GE(solids[0].size(), 5u) << c.record;
    EXPECT_EQ(solids[0][4], c.solidLine) << c.record;
  }
}

// A long file of string records, none of them with a tab, and a tab only in its last line: the
// reading and the solid are the same as for a short one, and a tab inside the last string is
// named on the last line.
TEST(SatFileTest, ManyStringRecordsReadWhole) {
  const int n = 20000;
  std::string text = "700 0 1 0\n@4 prod @4 acis @4 date\n1 1e-06 1e-10\nbody $1 #\n";
  std::vector<std::string> want{"700 " + std::to_string(n + 1) + " 1 0",
                                "@4 prod @4 acis @4 date", "1 1e-06 1e-10", "body $1 #"};
  for (int k = 1; k <= n; ++k) {
    const std::string next = k < n ? std::to_string(k + 1) : "-1";
    const std::string line = "string_attrib $" + next + " @7 a #$" + std::to_string(k % 10) + " b";
    text += line + (k < n ? " #\n" : "\t#\n");
    want.push_back(line + " #");
  }
  SatFile f;
  std::string error;
  ASSERT_TRUE(f.parse(text, error)) << error;
  ASSERT_EQ(f.bodyCount(), 1);
  EXPECT_EQ(f.bodyLines(0), want);

  std::string tabInside = text;
  tabInside[tabInside.rfind(" b\t#")] = '\t';
  expectRefused(tabInside, ("line " + std::to_string(n + 4) + " holds the byte 0x09 inside a string").c_str());
}

// The key line "T @N key" after the header is part of the header and of every solid's header.
TEST(SatFileTest, KeyLineAfterTheHeaderStaysInTheHeader) {
  const std::string head = "3100 0 2 0\n@4 prod @4 acis @4 date\n1 1e-06 1e-10\n";
  const auto solids = solidsOf(head + "T @7 EB6#$1Z  \nbody $-1 $-1 $-1 $-1 #\nbody $-1 $-1 #\n");
  ASSERT_EQ(solids.size(), 2u);
  EXPECT_EQ(solids[1], (std::vector<std::string>{"3100 1 1 0", "@4 prod @4 acis @4 date",
                                                 "1 1e-06 1e-10", "T @7 EB6#$1Z  ",
                                                 "body $-1 $-1 #"}));
  expectRefused(head + "T @70 short\nbody $-1 #\n", "line 4 starts like a key line");
}

// An ASM file opens its records with an asmheader that no pointer reaches: it is every solid's
// first record, the header's body count counts it too, and the file's end marker closes each.
TEST(SatFileTest, AsmHeaderOpensEverySolid) {
  const std::string head = "@4 prod @4 acis @4 date\n1 1e-06 1e-10\n";
  const std::string records =
      "asmheader $-1 -1 @12 221.0.0.1871 #\n"  // 0
      "body $2 -1 -1 $-1 $3 $-1 $-1 F #\n"     // 1
      "string_attrib $-1 -1 $-1 $-1 $1 @2 #$ #\n"  // 2
      "lump $-1 -1 -1 $-1 $-1 $-1 $1 F #\n"    // 3
      "body $-1 -1 -1 $-1 $-1 $-1 $-1 F #\n";  // 4
  const auto solids = solidsOf("20800 5 3 0\n" + head + records + "End-of-ASM-data\n");
  ASSERT_EQ(solids.size(), 2u);
  EXPECT_EQ(solids[0], (std::vector<std::string>{
                           "20800 4 2 0", "@4 prod @4 acis @4 date", "1 1e-06 1e-10",
                           "asmheader $-1 -1 @12 221.0.0.1871 #",
                           "body $2 -1 -1 $-1 $3 $-1 $-1 F #",
                           "string_attrib $-1 -1 $-1 $-1 $1 @2 #$ #",
                           "lump $-1 -1 -1 $-1 $-1 $-1 $1 F #", "End-of-ASM-data"}));
  EXPECT_EQ(solids[1], (std::vector<std::string>{
                           "20800 2 2 0", "@4 prod @4 acis @4 date", "1 1e-06 1e-10",
                           "asmheader $-1 -1 @12 221.0.0.1871 #",
                           "body $-1 -1 -1 $-1 $-1 $-1 $-1 F #", "End-of-ASM-data"}));
  EXPECT_EQ(solidsOf("20800 0 0 0\n" + head + records + "End-of-ACIS-data\n")[1].back(),
            "End-of-ACIS-data");
  // Counting the bodies alone is a count that disagrees with the file.
  expectRefused("20800 5 2 0\n" + head + records, "announces 2 top-level records");
}

// A history section is not carried: each solid ends with the file's end marker after the body's
// records, its header flag 0. A section without its end, or records after it, are refused.
TEST(SatFileTest, HistorySectionIsLeftOutAndTheEndMarkerKept) {
  const std::string head = "700 5 1 1\n@4 prod @4 acis @4 date\n1 1e-06 1e-10\n";
  const std::string records = "body $-1 -1 $-1 $1 $-1 $-1 #\nlump $-1 -1 $-1 $-1 $-1 $0 #\n";
  const std::string history =
      "Begin-of-ACIS-History-Data\n"
      "history_stream $-1 4 3 $1 $2 1 @5 a b#c #\n"
      "delta_state $-1 3 3 2 $3 $1 $1 $-1 F #\n"
      "bulletin_board $-1 2 $5 $-1 #\n"
      "End-of-ACIS-History-Section\n";
  EXPECT_EQ(solidsOf(head + records + history + "End-of-ACIS-data\n")[0],
            (std::vector<std::string>{"700 2 1 0", "@4 prod @4 acis @4 date", "1 1e-06 1e-10",
                                      "body $-1 -1 $-1 $1 $-1 $-1 #",
                                      "lump $-1 -1 $-1 $-1 $-1 $0 #", "End-of-ACIS-data"}));
  const struct {
    std::string tail;
    const char* reason;
  } bad[] = {
      {"Begin-of-ACIS-History-Data\nhistory_stream $-1 4 #\n", "history section is not ended"},
      {"Begin-of-ACIS-History-Data\nhistory_stream $-1 4", "not ended by '#'"},
      {history + "point $-1 0 0 0 #\nEnd-of-ACIS-data\n", "line 11 holds \"point\" after the history"},
      // Bytes beyond ASCII are named as the file holds them, not read as letters.
      {history + "Gr\xFC\xDF" "e\nEnd-of-ACIS-data\n", "line 11 holds \"Gr\\xFC\\xDF" "e\" after"},
  };
  for (const auto& c : bad) expectRefused(head + records + c.tail, c.reason);
}

// Bytes that go into no solid are not looked at: a DOS end-of-file byte or NUL padding after the
// end marker, a code page 1252 letter in a history string. The solids are those of the file
// without them; the same bytes among the records are refused.
TEST(SatFileTest, BytesAfterTheDataAndInTheHistoryAreNotCarried) {
  const std::string head = "700 2 1 0\n@4 prod @4 acis @4 date\n1 1e-06 1e-10\n";
  const std::string records = "body $-1 -1 $-1 $1 $-1 $-1 #\nlump $-1 -1 $-1 $-1 $-1 $0 #\n";
  const std::string history =
      "Begin-of-ACIS-History-Data\nhistory_stream $-1 4 3 $1 $2 1 @5 Gr\xFC\xDF" "e #\n"
      "End-of-ACIS-History-Section\n";
  const auto clean = solidsOf(head + records + "End-of-ACIS-data\n");
  ASSERT_EQ(clean.size(), 1u);
  const std::string withBytes[] = {
      head + records + "End-of-ACIS-data\n\x1A",
      head + records + "End-of-ACIS-data\r\n\x1A",
      head + records + "End-of-ACIS-data\x1A",
      head + records + "End-of-ACIS-data\n" + std::string(300, '\0'),
      head + records + history + "End-of-ACIS-data\n",
  };
  for (const std::string& text : withBytes) EXPECT_EQ(solidsOf(text), clean) << text;
  expectRefused(head + records + "\x1A\nEnd-of-ACIS-data\n", "line 6 holds the byte 0x1A");
  expectRefused(head + records + std::string(3, '\0'), "line 6 holds the byte 0x00");
  expectRefused(head + "body $-1 -1 $-1 $1 $-1 $-1 #\nlump $-1 @5 Gr\xFC\xDF" "e $0 #\n",
                "line 5 holds the byte 0xFC");
}

// The first line's end decides how lines end: after a CR (alone or before a LF) a CR, a CR LF
// pair and a LF each end a line, in any mix, so that a file whose lines end with a CR alone, or
// that an editor joined from files of each kind, reads as with LF: the same solids, the same
// line numbers in a refusal. After a LF alone a CR inside a line stays a byte of that line.
TEST(SatFileTest, LinesEndedInEveryMixReadAsLf) {
  const std::string lf =
      "700 2 1 0\n@4 prod @4 acis @4 date\n1 1e-06 1e-10\n"
      "body $-1 -1 $-1 $1 $-1 $-1 #\nlump $-1 -1 $-1\n $-1 $-1 $0 #\nEnd-of-ACIS-data\n";
  // Each line end of the LF text replaced by the one `ends` gives for its line (the last one
  // standing for every line after it).
  const auto ended = [&lf](std::vector<std::string> ends) {
    std::string out;
    std::size_t line = 0;
    for (char c : lf) {
      if (c != '\n') {
        out += c;
        continue;
      }
      out += ends[std::min(line++, ends.size() - 1)];
    }
    return out;
  };
  const auto solids = solidsOf(lf);
  const std::vector<std::string> mixes[] = {
      {"\r"},                           // a CR alone throughout
      {"\r\n"},                         // CR LF throughout
      {"\r\n", "\r"},                   // CR LF on the first line, a CR alone after it
      {"\r", "\r\n"},                   // the reverse
      {"\r", "\n", "\n", "\n", "\n", "\n", "\r\n"},   // a CR, then LF, then CR LF
      {"\r\n", "\n", "\r", "\r\n", "\n", "\r"},
  };
  for (const auto& ends : mixes) {
    const std::string text = ended(ends);
    EXPECT_EQ(solidsOf(text), solids) << text;
  }
  for (const char* first : {"\r", "\r\n"}) {
    const std::string head = std::string("700 0 1 0") + first + "@4 prod @4 acis @4 date\r";
    expectRefused(head + "1 1e-06 1e-10\rbody $-1 #\r\x7F #\r", "line 5 holds the byte 0x7F");
    expectRefused(head + "1 1e-06 1e-10\r", "too short");
  }
  expectRefused("700 0 1 0\n@4 prod\r@4 acis\n1 1e-06 1e-10\nbody $-1 #\n",
                "line 2 holds the byte 0x0D");
}

// In a file whose first line ends with CR LF, a CR alone that a counted string holds is a byte
// of the string, never a line end: a solid cannot carry it, so the file is refused naming its
// line, as in a file of LF line ends. Where the first line ends with a CR alone, that is the
// file's line end everywhere, and a string holding one holds a line break, as with LF.
TEST(SatFileTest, CrInsideAStringIsALineEndOnlyWhereTheFileEndsLinesSo) {
  const std::string lf = "700 0 1 0\n@4 prod @4 acis @4 date\n1 1e-06 1e-10\n"
                         "body $1 #\nstring_attrib $-1 @5 ab\ncd $0 #\n";
  std::string withCr = lf, cr = lf, crlf = lf;
  withCr[withCr.rfind("ab\ncd") + 2] = '\r';
  std::replace(cr.begin(), cr.end(), '\n', '\r');
  for (std::size_t at = 0; (at = crlf.find('\n', at)) != std::string::npos; at += 2)
    crlf.insert(at, "\r");
  crlf.replace(crlf.rfind("ab\r\ncd"), 6, "ab\rcd");
  expectRefused(withCr, "line 5 holds the byte 0x0D");
  expectRefused(crlf, "line 5 holds the byte 0x0D inside a string");
  expectRefused("700 0 1 0\r\n@4 pr\rd @4 acis @4 date\r\n1 1e-06 1e-10\r\nbody $-1 #\r\n",
                "line 2 holds the byte 0x0D inside a string");
  EXPECT_EQ(solidsOf(cr), solidsOf(lf));
  // A string that ends before the CR, one of no bytes and the word before a line end pass.
  EXPECT_EQ(solidsOf("700 0 1 0\r\n@4 prod @4 acis @4 date\r1 1e-06 1e-10\r"
                     "body $1 #\rstring_attrib $-1 @2 ab\r@0 @3\rabc $0 #\r")
                .size(),
            1u);
}

// Of several faults in the header the one met first in reading order is named.
TEST(SatFileTest, TheFirstFaultOfTheHeaderIsNamed) {
  const std::string nul(1, '\0');
  const struct {
    std::string text;
    const char* reason;
  } cases[] = {
      {"700 0 1 0\n@4 a\tb @4 date\n1 1e-06 1e-10\nT @3 a" + nul + "b\nbody $-1 #\n",
       "line 2 holds the byte 0x09 inside a string"},
      {"700 0 1 0\n@4 prod\x01\n1 1e-06\nbody $-1 #\n", "line 2 holds the byte 0x01"},
      {"700 0 1 0\n@4 prod\n1 1e-06\nT @70 short\nbody $-1 #\n", "the third line"},
      {"700 0 1 0\n@4 prod\n1 1e-06 1e-10\v\nT @70 short\nbody $-1 #\n",
       "line 3 holds the byte 0x0B"},
      {"700 0 1 0\n@4 prod\n1 1e-06 1e-10\nT @3 a" + nul + "b\nbody $-1 \x01#\n",
       "line 4 holds the byte 0x00"},
      {"700 0 1 0\v\n@4 a\tb\n1 1e-06 1e-10\nbody $-1 #\n", "line 1 holds the byte 0x0B"},
  };
  for (const auto& c : cases) expectRefused(c.text, c.reason);
}

// Before version 700 strings are a length and the text, so a record's '#' is the one that ends
// its line: a '#' inside a string neither ends nor shifts a record. A '#' inside a line that no
// such string can hold, or a record that starts with no type name, leaves the reading open.
TEST(SatFileTest, OldFilesEndRecordsAtTheLineEnd) {
  const std::string head = "400 0 1 0\n4 prod 4 acis 4 date\n1 1e-06 1e-10\n";
  const auto solids = solidsOf(head +
                               "body $1 $2 $-1 $-1 #\n"
                               "eye_refinement $-1 5 grid  1 3 tri 1 4 su#f 0 #\n"
                               "lump $-1 $-1 $3 $0 #\n"
                               "shell $-1 $-1 $-1 $-1 $-1 $2 #\n"
                               "End-of-ACIS-data\n");
  ASSERT_EQ(solids.size(), 1u);
  EXPECT_EQ(solids[0], (std::vector<std::string>{
                           "400 4 1 0", "4 prod 4 acis 4 date", "1 1e-06 1e-10",
                           "body $1 $2 $-1 $-1 #",
                           "eye_refinement $-1 5 grid  1 3 tri 1 4 su#f 0 #",
                           "lump $-1 $-1 $3 $0 #", "shell $-1 $-1 $-1 $-1 $-1 $2 #",
                           "End-of-ACIS-data"}));
  const struct {
    const char* records;
    const char* reason;
  } open[] = {
      {"body $-1 $1 $-1 $-1 # lump $-1 $-1 $-1 $0 #\n", "line 4 holds a '#' inside the line"},
      {"body $-1 $1 #\nname_attrib $-1 5 abcd#\n$0 #\n", "line 6 starts a record with \"$0\""},
      {"body $-1 $1 #\nname_attrib $-1 2 ab# $0 #\n", "line 5 holds a '#' inside the line"},
  };
  for (const auto& c : open) expectRefused(head + c.records, c.reason);
}

TEST(LineTypeFileTest, ReadsSimpleDefinitionsAndNamesTheRest) {
  LineTypeFile f;
  f.parse(";; comment\n*DASHED,Dashed __ __\nA,12.0,-6.0\n"
          "*dot , Dot\r\nA, 0, -3\n"
          "*GAS,Gas line\nA,12,-5,[\"GAS\",STANDARD,S=2.5],-5\n"
          "*BROKEN,no pattern\n*BAD,bad\nB,1,-1\n*WORSE,x\nA,1,zwei\n");
  std::string why;
  const LineTypeRecord* d = f.find("dashed", why);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->description, "Dashed __ __");
  EXPECT_EQ(d->pattern, (std::vector<double>{12.0, -6.0}));
  const LineTypeRecord* dot = f.find("DOT", why);
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(dot->pattern, (std::vector<double>{0.0, -3.0}));
  EXPECT_EQ(f.find("GAS", why), nullptr);
  EXPECT_NE(why.find("text or shapes"), std::string::npos);
  EXPECT_EQ(f.find("MISSING", why), nullptr);
  EXPECT_NE(why.find("not defined"), std::string::npos);
  for (const char* name : {"BROKEN", "BAD", "WORSE"}) EXPECT_EQ(f.find(name, why), nullptr) << name;
  EXPECT_EQ(f.problems().size(), 3u);
}

}  // namespace
}  // namespace kxhost
