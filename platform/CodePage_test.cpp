#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace platform {
namespace {

// A file's text is UTF-8 when it is valid UTF-8 throughout, else code page 1252 throughout; one
// that starts with the byte order mark is UTF-8 with code page lines, read letter by letter.
TEST(CodePageTest, AWholeTextIsUtf8OrCodePage) {
  const std::string bom = "\xEF\xBB\xBF";
  const struct {
    std::string in, out;
  } cases[] = {
      {"plain", "plain"},
      {"", ""},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      // UTF-8 throughout, as it stands.
      {"Einf\xC3\xBCgepunkt w\xC3\xA4hlen:", "Einf\xC3\xBCgepunkt w\xC3\xA4hlen:"},
      {"\xF0\x9F\x98\x80 \xDF\x93", "\xF0\x9F\x98\x80 \xDF\x93"},   // U+1F600, U+07D3
      // The code page throughout, each byte a letter.
      {"Einf\xFCgepunkt w\xE4hlen:", "Einf\xC3\xBCgepunkt w\xC3\xA4hlen:"},
      {"Gr\xFC\xDF" "e \x80 \x9F",   // ü ß € Ÿ
       "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xC5\xB8"},
      {"\x81", "\xC2\x81"},                                  // undefined: the C1 control
      {"\xC3", "\xC3\x83"},                                  // a sequence cut at the end
      {"\xC0\x80", "\xC3\x80\xE2\x82\xAC"},                  // an overlong form is two letters
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},      // a surrogate is no character
      // Letter pairs that form a UTF-8 sequence stay two letters in a code page text.
      {"(\x84Ma\xDF\x93):", "(\xE2\x80\x9EMa\xC3\x9F\xE2\x80\x9C):"},   // („Maß“):
      {"\xD8\xB1" "0,1 \xB0", "\xC3\x98\xC2\xB1" "0,1 \xC2\xB0"},         // Ø±0,1 °
      {"Gr\xC3\xBC\xC3\x9F" "e \xE4", "Gr\xC3\x83\xC2\xBC\xC3\x83\xC5\xB8" "e \xC3\xA4"},
      // After the byte order mark: UTF-8, a byte outside a valid sequence a code page letter.
      {bom + "Gr\xC3\xBC\xC3\x9F" "e", bom + "Gr\xC3\xBC\xC3\x9F" "e"},
      {bom + "Gr\xC3\xBC\xC3\x9F" "e\n\xE4\x80",
       bom + "Gr\xC3\xBC\xC3\x9F" "e\n\xC3\xA4\xE2\x82\xAC"},
      {bom + "\xDF\x93 \xFC", bom + "\xDF\x93 \xC3\xBC"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8Text(c.in), c.out) << c.in;
    EXPECT_EQ(isUtf8(c.in), c.in == c.out) << c.in;
  }
}

TEST(CodePageTest, CodePointsOfBothReadings) {
  std::size_t i = 0;
  const std::string s = "\xC3\xA4\xE4\x80";
  EXPECT_EQ(nextCodePoint(s, i), 0xE4u);
  EXPECT_EQ(i, 2u);
  EXPECT_EQ(nextCodePoint(s, i), 0xE4u);
  EXPECT_EQ(nextCodePoint(s, i), 0x20ACu);
  EXPECT_EQ(i, s.size());
  EXPECT_EQ(cp1252CodePoint(0x8D), 0x8Du);
  EXPECT_EQ(cp1252CodePoint(0x9E), 0x17Eu);
}

// Every byte the code page defines comes back from its code point; the undefined five, the C1
// controls and what lies beyond the code page have no byte.
TEST(CodePageTest, CodePageBytesOfCodePoints) {
  for (unsigned b = 0; b < 256; ++b) {
    const bool undefined = b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
    unsigned char byte = 0;
    EXPECT_EQ(cp1252Byte(cp1252CodePoint(static_cast<unsigned char>(b)), byte), !undefined) << b;
    if (!undefined) {
      EXPECT_EQ(byte, b);
    }
  }
  const std::uint32_t none[] = {0x80, 0x9F, 0x100, 0x20AD, 0x7D3, 0x10FFFF};
  for (std::uint32_t cp : none) {
    unsigned char byte = 0;
    EXPECT_FALSE(cp1252Byte(cp, byte)) << cp;
  }
  unsigned char byte = 0;
  ASSERT_TRUE(cp1252Byte(0x20AC, byte));   // €
  EXPECT_EQ(byte, 0x80);
}


// A code page text read into UTF-8 writes back to the same bytes, every byte value included (the
// five undefined ones too); a UTF-8 text holding a character the code page lacks is refused whole.
TEST(CodePageTest, CodePageTextsWriteBackByteForByte) {
  std::string all;
  for (unsigned b = 0; b < 256; ++b) all += static_cast<char>(b);
  std::string back = "untouched";
  ASSERT_TRUE(cp1252FromUtf8(utf8FromCp1252(all), back));
  EXPECT_EQ(back, all);
  EXPECT_TRUE(cp1252Holds(utf8FromCp1252(all)));

  const struct {
    std::string utf8;
    bool held;
    std::string bytes;
  } cases[] = {
      {"", true, ""},
      {"Ma\xC3\x9F \xE2\x80\x9E\xC3\x98\xC2\xB1\xE2\x80\x9C", true,
       "Ma\xDF \x84\xD8\xB1\x93"},                             // Maß „Ø±“
      {"\xE2\x82\xAC\xC5\xB8", true, "\x80\x9F"},                // € Ÿ
      {"Scheibe \xCE\xA9", false, ""},                            // Ω
      {"\xE8\xBA\xBA", false, ""},                               // 螺
      {"\xC2\x80", false, ""},                                    // a C1 control of no byte
      {"\xC2\x9D", true, "\x9D"},                                 // an undefined byte's control
      {"stray \xE4", true, "stray \xE4"},                         // a byte outside UTF-8
  };
  for (const auto& c : cases) {
    std::string out = "untouched";
    EXPECT_EQ(cp1252FromUtf8(c.utf8, out), c.held) << c.utf8;
    EXPECT_EQ(cp1252Holds(c.utf8), c.held) << c.utf8;
    EXPECT_EQ(out, c.held ? c.bytes : "untouched") << c.utf8;
  }
}

// The decision over a whole text, and each reading: random texts against a model that reads
// them byte by byte from the definitions (the code page table, UTF-8's sequence rules).
TEST(CodePageTest, RandomTextsDecideAndReadAsTheirEncoding) {
  std::mt19937 random(41);
  const std::string pieces[] = {"a", " ", "\xC3\xA4", "\xE4", "\xDF\x93", "\xD8\xB1", "\x84",
                                "\xE2\x80\x9E", "\xF0\x9F\x98\x80", "\xC0", "\x81", "\xEF\xBB\xBF"};
  for (int round = 0; round < 2000; ++round) {
    std::string s;
    const int n = static_cast<int>(random() % 8);
    for (int k = 0; k < n; ++k) s += pieces[random() % (sizeof pieces / sizeof pieces[0])];
    bool valid = true;
    for (std::size_t i = 0; i < s.size();) {
      const std::size_t from = i;
      if (nextCodePoint(s, i) >= 0x80 && i - from == 1) valid = false;
    }
    const bool marked = s.rfind("\xEF\xBB\xBF", 0) == 0;
    const TextEncoding expected = valid    ? TextEncoding::kUtf8
                                  : marked ? TextEncoding::kUtf8Marked
                                           : TextEncoding::kCodePage1252;
    EXPECT_EQ(textEncoding(s), expected) << s;
    std::string codePage;
    for (unsigned char c : s) appendUtf8(cp1252CodePoint(c), codePage);
    EXPECT_EQ(utf8FromCp1252(s), codePage) << s;
    std::string back;
    ASSERT_TRUE(cp1252FromUtf8(codePage, back));
    EXPECT_EQ(back, s);
    EXPECT_EQ(utf8Text(s), valid ? s : marked ? utf8FromMarked(s) : codePage) << s;
    EXPECT_TRUE(isUtf8(utf8Text(s))) << s;
  }
}

}  // namespace
}  // namespace platform
