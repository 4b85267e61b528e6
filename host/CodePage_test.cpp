// How the host reads the text files it loads itself: each file decided as a whole, UTF-8 or code
// page 1252, and handed on in UTF-8.

#include "host/CodePage.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace kxhost {
namespace {

TEST(HostFileTextTest, EachFileIsReadInOneEncodingThroughout) {
  struct Case {
    std::string file;
    std::string text;
  };
  const Case cases[] = {
      // Code page 1252: "Ø±" (D8 B1) and "ß“" (DF 93) would each form a UTF-8 sequence, yet the
      // file also holds bytes that form none, so every byte is a letter of the code page.
      {"Mittellinie \x84Ma\xDF\x93 \xD8\xB1",
       "Mittellinie \xE2\x80\x9EMa\xC3\x9F\xE2\x80\x9C \xC3\x98\xC2\xB1"},
      {"Mittellinie \xE2\x80\x9EMa\xC3\x9F\xE2\x80\x9C \xC3\x98\xC2\xB1",   // UTF-8 as it is
       "Mittellinie \xE2\x80\x9EMa\xC3\x9F\xE2\x80\x9C \xC3\x98\xC2\xB1"},
      {"\xEF\xBB\xBF" "A\xC3\x9F\nB", "A\xC3\x9F\nB"},                  // a byte order mark goes
      {"\xEF\xBB\xBF" "\xC3\x9F \xDF", "\xC3\x9F \xC3\x9F"},            // marked, a code page line
      {"plain\r\nASCII\n", "plain\r\nASCII\n"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(fileText(c.file), c.text) << c.file;
}

TEST(HostFileTextTest, CodePageBytesBecomeTheirLetters) {
  EXPECT_EQ(platform::utf8FromCp1252("Scheibe ___"), "Scheibe ___");
  EXPECT_EQ(platform::utf8FromCp1252("\x80\xC4\xFF\x81"), "\xE2\x82\xAC\xC3\x84\xC3\xBF\xC2\x81");
}

}  // namespace
}  // namespace kxhost
