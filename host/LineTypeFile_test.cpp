// The line-type file reader: a file in code page 1252 and the same file in UTF-8 give the same
// definitions, and names match the names asked for by their letters.

#include "host/LineTypeFile.h"

#include <gtest/gtest.h>

#include <string>

namespace kxhost {
namespace {

constexpr const char* kUtf8 =
    "*MITTE,Mittellinie \xE2\x80\x9EMa\xC3\x9F\xE2\x80\x9C \xC3\x98\xC2\xB1 ____ _\n"
    "A,12.0,-3.0,2.0,-3.0\n"
    "*STRICHP\xC3\x9CNKT,Gr\xC3\xB6\xC3\x9F" "e\nA,12,-3,0,-3\n";
constexpr const char* kCp1252 =
    "*MITTE,Mittellinie \x84Ma\xDF\x93 \xD8\xB1 ____ _\n"
    "A,12.0,-3.0,2.0,-3.0\n"
    "*STRICHP\xDCNKT,Gr\xF6\xDF" "e\nA,12,-3,0,-3\n";

TEST(LineTypeFileTest, EveryEncodingOfAFileGivesTheSameDefinitions) {
  const std::string files[] = {kUtf8, kCp1252, std::string("\xEF\xBB\xBF") + kUtf8};
  for (const std::string& file : files) {
    LineTypeFile f;
    f.parse(file);
    EXPECT_TRUE(f.problems().empty()) << file;
    std::string why;
    const LineTypeRecord* centre = f.find("Mitte", why);
    ASSERT_NE(centre, nullptr) << file << why;
    EXPECT_EQ(centre->name, "MITTE");
    EXPECT_EQ(centre->description,
              "Mittellinie \xE2\x80\x9EMa\xC3\x9F\xE2\x80\x9C \xC3\x98\xC2\xB1 ____ _");
    EXPECT_EQ(centre->pattern, (std::vector<double>{12.0, -3.0, 2.0, -3.0}));
    // The name asked for in UTF-8, in another case, finds the name of either file.
    const LineTypeRecord* dashDot = f.find("Strichp\xC3\xBCnkt", why);
    ASSERT_NE(dashDot, nullptr) << file << why;
    EXPECT_EQ(dashDot->name, "STRICHP\xC3\x9CNKT");
    EXPECT_EQ(dashDot->description, "Gr\xC3\xB6\xC3\x9F" "e");
  }
}

}  // namespace
}  // namespace kxhost
