// The dialog file reader: the optional language line at the top of a file, and files in either
// encoding.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/DialogFile.h"

namespace kxhost {
namespace {

constexpr const char* kDialog = "kestrix_opt_english : dialog {\n"
                                "  : edit_box { key = \"layer_hidden\"; }\n"
                                "  ok_cancel;\n"
                                "}\n";

TEST(DialogFileTest, ALanguageLineOnTheFirstTextLineIsPassedOver) {
  const std::string heads[] = {
      "LANGUAGES: english;german\n",
      "  \tLANGUAGES:english\r\n",
      "\n\nLANGUAGES: german; english\n",   // blank lines before the first text
      "// LANGUAGES: english\n",             // a comment holding it stays a comment
      "",
  };
  for (const std::string& head : heads) {
    DialogFile file;
    std::string error;
    ASSERT_TRUE(file.parse(head + kDialog, error)) << head << error;
    const DialogDef* def = file.find("kestrix_opt_english");
    ASSERT_NE(def, nullptr) << head;
    EXPECT_EQ(def->tiles.front().key, "layer_hidden");
  }
}

TEST(DialogFileTest, ALanguageLineAnywhereElseIsAnErrorOnItsOwnLine) {
  DialogFile file;
  std::string error;
  // Only the first text line may be a language line; a later one is no dialog language.
  EXPECT_FALSE(file.parse(std::string("LANGUAGES: english\n") + kDialog + "LANGUAGES: german\n",
                          error));
  // Line numbers still count the language line.
  EXPECT_FALSE(file.parse("LANGUAGES: english\nx : dialog { key = \"a\" }\n", error));
  EXPECT_NE(error.find("line 2:"), std::string::npos) << error;
}

// A dialog file in code page 1252, the same in UTF-8 and with a byte order mark: the same texts,
// in UTF-8.
TEST(DialogFileTest, EveryEncodingOfAFileGivesTheSameTexts) {
  const std::string utf8 = "d : dialog {\n"
                           "  : edit_box { key = \"layer\"; value = \"TEIL-\xC3\x98\xC2\xB1\"; }\n"
                           "  : list_box { key = \"l\"; list = \"Gr\xC3\xBC\xC3\x9F" "e\\n"
                           "\xE2\x80\x9EMa\xC3\x9F\xE2\x80\x9C\"; }\n"
                           "}\n";
  const std::string cp1252 = "d : dialog {\n"
                             "  : edit_box { key = \"layer\"; value = \"TEIL-\xD8\xB1\"; }\n"
                             "  : list_box { key = \"l\"; list = \"Gr\xFC\xDF" "e\\n"
                             "\x84Ma\xDF\x93\"; }\n"
                             "}\n";
  for (const std::string& text : {utf8, cp1252, "\xEF\xBB\xBF" + utf8}) {
    DialogFile file;
    std::string error;
    ASSERT_TRUE(file.parse(text, error)) << text << error;
    const DialogDef* def = file.find("d");
    ASSERT_NE(def, nullptr);
    ASSERT_EQ(def->tiles.size(), 2u);
    EXPECT_EQ(def->tiles[0].value, "TEIL-\xC3\x98\xC2\xB1");
    EXPECT_EQ(def->tiles[1].list, (std::vector<std::string>{"Gr\xC3\xBC\xC3\x9F" "e",
                                                             "\xE2\x80\x9EMa\xC3\x9F\xE2\x80\x9C"}));
  }
  // A letter where the language has none is named whole.
  DialogFile file;
  std::string error;
  EXPECT_FALSE(file.parse("\xC3\x84 : dialog { }\n", error));
  EXPECT_NE(error.find("line 1: unexpected character '\xC3\x84'"), std::string::npos) << error;
}

}  // namespace
}  // namespace kxhost
