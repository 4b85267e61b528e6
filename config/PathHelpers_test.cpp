// Tests of the path and file helpers: the path arithmetic in tables, the file-system helpers on
// a temporary folder mapped as drive c.

#include "config/PathHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "config/VariableExpansion.h"
#include "config/VariableTables.h"
#include "platform/FileSystem.h"
#include "platform/Module.h"
#include "platform/Path.h"
#include "platform/Registry.h"
#include "platform/testing/ScopedEnv.h"
#include "platform/testing/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Copies by data and length, so the comparison in EXPECT_EQ covers every byte of the result.
std::string S(const RWCString& s) { return std::string(s.data(), s.length()); }

// Keeps empty components, so the split cases can expect "" where a separator is doubled.
std::vector<std::string> V(const RWTValOrderedVector<RWCString>& v) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < v.count(); ++i) out.push_back(S(v[i]));
  return out;
}

// Binary mode, so the bytes read back are the bytes on disk, with no newline translation.
std::string readAll(const std::string& nativePath) {
  std::ifstream in(nativePath, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Creates or truncates the file on its host path and writes the text as bytes.
void writeFile(const std::string& nativePath, const std::string& text) {
  std::ofstream(nativePath, std::ios::binary) << text;
}

// Drive c is the temporary folder; no other drive is mapped. Own tables, registry root and HOME.
class PathHelpers : public ::testing::Test {
 protected:
  // The members are built in declaration order, so dir_ exists before the ScopedEnv members and
  // their values ask it for file names. The working folder is saved first so the destructor can
  // return to it.
  PathHelpers()
      : drives_("KESTRIX_DRIVES"),
        registryEnv_("KESTRIX_REGISTRY", dir_.file("registry")),
        home_("HOME", dir_.file("home")),
        workingFolder_(platform::currentFolder()) {
    // The registry root is a folder inside the temporary folder, so every registry read and write
    // during a test stays there.
    platform::setRegistryRoot(dir_.file("registry"));
    // Drive c is the only mapped drive, so a "q:" path reaches no folder. The "unmapped" cases
    // below rely on that.
    platform::clearDrives();
    platform::setDrive("c", dir_.path());
    // Both variable tables start empty, so a reference such as $NOPE is unknown to every source
    // and its expansion fails.
    clearVariables();
    clearFallbackVariables();
  }
  // The working folder is restored in the body, before dir_ is destroyed as the last member; a
  // test that entered a folder under dir_ would otherwise still be inside it when the temporary
  // folder goes.
  ~PathHelpers() override {
    platform::changeFolder(workingFolder_);
    platform::clearDrives();
    platform::setRegistryRoot("");
    clearVariables();
  }
  // The host path of the file that "c:/" + relative names through the drive map. Setup and checks
  // use it to work on the same file without going through the helpers under test.
  std::string native(const std::string& relative) const { return dir_.file(relative); }

  platform::TempDir dir_;
  platform::ScopedEnv drives_;
  platform::ScopedEnv registryEnv_;
  platform::ScopedEnv home_;
  std::string workingFolder_;
};

// An empty character list returns the text unchanged. "c:\\" loses its trailing separator and
// becomes "c:", which resolveDots and absoluteDirectory have to treat as a root again.
TEST(PathText, StripAndSeparators) {
  struct Case { const char* text; int mode; const char* chars; const char* expected; };
  const Case cases[] = {
      {"  ab  ", kStripLeading, " ", "ab  "},  {"  ab  ", kStripTrailing, " ", "  ab"},
      {"  ab  ", kStripBoth, " ", "ab"},       {"xyabyx", kStripBoth, "xy", "ab"},
      {"aaa", kStripBoth, "a", ""},            {"ab", kStripBoth, "", "ab"},
      {"/a/\\", kStripTrailing, "/\\", "/a"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(S(stripChars(c.text, c.mode, c.chars)), c.expected) << c.text << " " << c.mode;
  EXPECT_EQ(S(toNativeSeparators("a/b\\c/ \n")), "a\\b\\c");
  EXPECT_EQ(S(toSlashSeparators("a\\b/c\\\\ \t")), "a/b/c");
  EXPECT_EQ(S(toSlashSeparators("c:\\")), "c:");
}

// A leading "\\\\" counts like "//" and stays on the first component. A trailing separator adds no
// component, while a doubled one inside the text adds an empty one.
TEST(PathText, SplitPath) {
  struct Case { const char* text; std::vector<std::string> parts; };
  const Case cases[] = {
      {"/a/b", {"/a", "b"}},          {"//server/share", {"//server", "share"}},
      {"a\\b/c", {"a", "b", "c"}},    {"a//b", {"a", "", "b"}},
      {"a/", {"a"}},                  {"", {}},
      {"/", {"/"}},                   {"c:/x", {"c:", "x"}},
      {"\\\\srv\\sh", {"\\\\srv", "sh"}},
  };
  for (const Case& c : cases) EXPECT_EQ(V(splitPath(c.text)), c.parts) << c.text;
}

TEST(PathText, ResolveDots) {
  struct Case { const char* text; const char* expected; };
  const Case cases[] = {
      {"/a/./b/../c", "/a/c"},   {"../x", "../x"},           {"a/../../b", "../b"},
      {"/a/../b", "/b"},          // stays absolute
      {"../../x", "../../x"},     // ".." never cancels another ".."
      {"/../x", "/x"},            {"c:/a/../..", "c:/"},      {"c:\\a\\.\\b", "c:/a/b"},
      {"c:x/../y", "c:y"},        {"//srv/share/../x", "//srv/share/x"},
      {"/", "/"},                 {"", ""},                   {"a/b/..", "a"},
      {"a/..", ""},               {"./a/", "a"},              {"a//b", "a/b"},
      // Only two leading separators start a network path; three or more are the root '///'.
      {"///a/b", "///a/b"},       {"////a", "///a"},          {"///x/../y", "///y"},
      {"\\\\\\a\\b", "///a/b"},
      {"///../y", "///y"},        // deviation: nothing lies above this root either
  };
  // Each case is checked on its own, and the text is printed with any failure.
  for (const Case& c : cases) EXPECT_EQ(S(resolveDots(c.text)), c.expected) << c.text;
}

// Deviation from the plain rule: a component holding a variable may stand for several folders
// or a root, so no ".." after it is resolved; the components before it and after it are.
TEST(PathText, DeviationResolveDotsKeepsADotDotAfterAVariable) {
  // "%a%/../b" resolves to "b" because only '$' and the two named placeholders mark a component as
  // holding a variable. A ".." after a kept ".." stays too, as in "c:/$V/../../x".
  struct Case { const char* text; const char* expected; };
  const Case cases[] = {
      {"$R/../x", "$R/../x"},            {"a/$R/b/../x", "a/$R/x"},
      {"a/b/../$R/..", "a/$R/.."},       {"c:/$V/../../x", "c:/$V/../../x"},
      {"/$(V)/./../x", "/$(V)/../x"},    {"x$y\\..", "x$y/.."},
      {"//srv/$S/../x", "//srv/$S/../x"}, {"/a/%SYSTEMroot%/..", "/a/%SYSTEMroot%/.."},
      {"t/%systemtemp%x/../y", "t/%systemtemp%x/../y"},   {"%a%/../b", "b"},
  };
  for (const Case& c : cases) EXPECT_EQ(S(resolveDots(c.text)), c.expected) << c.text;
}

// The working folder is read once here; the fixture does not change it before directoryPart reads
// it.
TEST_F(PathHelpers, PartsOfAPath) {
  const std::string cwd = platform::currentFolder();
  struct Case { const char* path; bool useCwd; std::string expected; };
  // "/file" counts as having no folder, because its only separator is the first character. A drive
  // colon stays with the folder, and the two-character "c:" then gets '/' appended.
  const Case cases[] = {
      {"c:x", false, "c:/"},        {"c:/x", false, "c:/"},       {"file", false, ""},
      {"file", true, cwd},          {"/file", false, ""},         {"/file", true, cwd},
      {"a/b/c", false, "a/b"},      {"a\\b", false, "a"},         {"//srv/share", false, "//srv"},
      {"x/", false, "x"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(S(directoryPart(c.path, c.useCwd)), c.expected) << c.path;

  struct Name { const char* path; const char* file; const char* extension; };
  // "dir.d/file" has the extension "d/file": the last '.' of the whole text is taken, not the last
  // '.' of the file name. "file." has none, because its dot is the last character.
  const Name names[] = {
      {"a/b.txt", "b.txt", "txt"},  {"c:x", "x", ""},          {"file", "file", ""},
      {"", "", ""},                 {"a/", "", ""},            {"a\\b", "b", ""},
      {"Data.CFG", "Data.CFG", "cfg"}, {"dir.d/file", "file", "d/file"},
      {"file.", "file.", ""},       {"a.tar.GZ", "a.tar.GZ", "gz"},
  };
  for (const Name& n : names) {
    EXPECT_EQ(S(fileNamePart(n.path)), n.file) << n.path;
    EXPECT_EQ(S(fileExtension(n.path)), n.extension) << n.path;
  }
}

// "$ABS/x" is absolute once expanded. Without expand it comes back as given, not joined with the
// base. "$NOPE/x" cannot be expanded and is joined unexpanded.
TEST_F(PathHelpers, AbsolutePath) {
  setVariable("ABS", "c:/abs");
  setVariable("REL", "rel");
  struct Case { const char* base; const char* name; bool expand; const char* expected; };
  const Case cases[] = {
      {"c:/base", "x/y", false, "c:/base/x/y"},    {"c:\\base\\", "../x", false, "c:/x"},
      {"c:/base", "d:/x", false, "d:/x"},          {"c:/base", "/x", false, "/x"},
      {"c:/base", "\\x", false, "/x"},             {"", "a/./b", false, "a/b"},
      {"c:/base", "$ABS/x", false, "$ABS/x"},      // absolute once expanded, kept as given
      {"c:/base", "$ABS/x", true, "c:/abs/x"},     {"c:/base", "$REL/x", true, "c:/base/rel/x"},
      {"c:/base", "$NOPE/x", true, "c:/base/$NOPE/x"},
      {"", "///srv/x", false, "///srv/x"},         {"c:/base", "////srv/x", false, "///srv/x"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(S(absolutePath(c.base, c.name, c.expand)), c.expected) << c.base << " + " << c.name;

  // A ".." after a variable meets the folders of its value, once expanded; unexpanded it stays.
  setVariable("V", "c:/v");
  setVariable("R", "a/b");
  // With expand set, the value replaces the reference before the dots are resolved. For example,
  // "$R/../x" becomes "c:/base/a/b/../x" and then "c:/base/a/x". Unexpanded, a ".." after the
  // variable is kept, while one before it still removes "sub".
  const Case dots[] = {
      {"c:/base", "$V/../x", true, "c:/x"},           // c:/v/../x
      {"c:/base", "$R/../x", true, "c:/base/a/x"},    // c:/base/a/b/../x
      {"c:/base", "$R/../../x", true, "c:/base/x"},
      {"c:/base/sub", "../$R/../x", true, "c:/base/a/x"},
      {"c:/base", "$V/../x", false, "$V/../x"},
      {"c:/base", "$R/../x", false, "c:/base/$R/../x"},
      {"c:/base", "$R/y/../x", false, "c:/base/$R/x"},
      {"c:/base/sub", "../$(R)/../x", false, "c:/base/$(R)/../x"},
      {"c:/base", "$NOPE/../x", true, "c:/base/$NOPE/../x"},   // the expansion fails
  };
  for (const Case& c : dots)
    EXPECT_EQ(S(absolutePath(c.base, c.name, c.expand)), c.expected) << c.name << " " << c.expand;
}

// Random relative names of plain folders, ".", ".." and variables whose values hold one to three
// folders, against a model that expands the whole text first and then resolves it on a stack:
// expanded, absolutePath gives the model's path; unexpanded, its result names the same path once
// it is expanded and resolved, so no ".." ever took a variable away.
TEST_F(PathHelpers, RandomNamesWithVariablesResolveAsTheirExpansion) {
  // A fixed seed makes each run draw the same names, so a failing name can be reproduced.
  std::mt19937 random(5124);
  const char* const values[] = {"p", "p/q", "p/q/r"};
  // ".." appears twice, so names often climb above the base. "" yields a doubled separator and so
  // an empty component.
  const char* const parts[] = {"a", "b", ".", "..", "..", "$R", "$(S)", ""};
  // Resolves fully expanded text on a stack, with a ".." on an empty stack dropped, as the root
  // "c:/" allows.
  auto model = [](const std::string& text) {   // "c:/" + text, resolved
    std::vector<std::string> stack;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, '/');) {
      if (part.empty() || part == ".") continue;
      if (part == "..") {
        if (!stack.empty()) stack.pop_back();
        continue;
      }
      stack.push_back(part);
    }
    std::string out = "c:/";
    for (std::size_t i = 0; i < stack.size(); ++i) out += (i ? "/" : "") + stack[i];
    return out;
  };
  for (int round = 0; round < 2000; ++round) {
    const std::string r = values[random() % 3], s = values[random() % 3];
    setVariable("R", r.c_str());
    setVariable("S", s.c_str());
    std::string name;
    // Each name has one to seven parts.
    for (int n = 1 + random() % 7; n > 0; --n)
      name += (name.empty() ? "" : "/") + std::string(parts[random() % 8]);
    // A name that starts with an empty part, such as "/b", would be rooted. The "a/" prefix keeps
    // it relative, so absolutePath joins it with the base.
    if (name.empty() || name[0] == '/') name = "a/" + name;
    // The model's text is the base without its drive; the model itself adds "c:/".
    std::string expanded = "base/" + name;
    // Every occurrence of both references is replaced by its value before the model resolves
    // anything.
    for (const auto& [ref, value] : {std::pair<std::string, std::string>{"$R", r}, {"$(S)", s}})
      for (std::size_t at; (at = expanded.find(ref)) != std::string::npos;)
        expanded.replace(at, ref.size(), value);
    const std::string wanted = model(expanded);
    EXPECT_EQ(S(absolutePath("c:/base", name.c_str(), true)), wanted) << name;
    // Unexpanded, the result must still name the model's path once it is expanded and resolved.
    // That holds only if no ".." removed a variable's component.
    const RWCString kept = absolutePath("c:/base", name.c_str(), false);
    EXPECT_EQ(S(resolveDots(expandVariables(kept))), wanted) << name << " -> " << S(kept);
  }
}

TEST_F(PathHelpers, ComparePathsAndRelativePaths) {
  setVariable("ABS", "c:/abs");
  struct Compare { const char* a; const char* b; int expected; };
  // "c:a" lies inside "c", because ':' follows the prefix. It does not lie inside "c:", because a
  // drive without its separator is no root.
  const Compare compares[] = {
      {"c:/a/b", "c:/A", 1},         {"c:/ab", "c:/a", -1},       {"c:/a", "c:/a/b", 2},
      {"C:\\A\\", "c:/a", 0},        {"c:/a/./b/..", "c:/A", 0},  {"/x", "/", 1},
      {"c:/x", "c:/", 1},            {"$ABS/sub", "c:/abs", 1},   {"c:/a", "d:/a", -1},
      // Inside only when the character after b is '/', '\' or ':'.
      {"c:a", "c:", -1},             {"c:\\a", "c:", 1},          {"c:a", "c", 1},
      {"c:", "c:a", -1},
      // Three leading separators are no network path: "///a/b" is not "//a/b" (server a).
      {"///a/b", "//a/b", -1},       {"////a/b", "///a/b", 0},    {"///a/b", "///a", 1},
      // Expanded before the dots are resolved; a variable no source knows keeps its "..".
      {"$ABS/../x", "c:/x", 0},      {"c:/x/$NOPE/../y", "c:/x/y", -1},
  };
  for (const Compare& c : compares)
    EXPECT_EQ(comparePaths(c.a, c.b), c.expected) << c.a << " vs " << c.b;

  struct Relative { const char* base; const char* path; const char* expected; int status; };
  // Components are compared whole and ignoring case, so "c:/bas" is not a base of "c:/base/f". A
  // base longer than the path fails at once.
  const Relative relatives[] = {
      {"c:/base", "c:/Base/sub/f.txt", "sub/f.txt", 1},  {"c:/base", "c:/base", "", 1},
      {"c:\\base\\", "c:/base/f", "f", 1},               {"c:/base/x", "c:/base", "", -1},
      {"c:/other", "c:/base/f", "", -1},                 {"c:/bas", "c:/base/f", "", -1},
      {"$NOPE", "c:/x", "", -1},                         // no success without a base
      {"$ABS", "c:/abs/q", "q", 1},
  };
  for (const Relative& r : relatives) {
    int status = 0;
    EXPECT_EQ(S(relativePath(r.base, r.path, &status)), r.expected) << r.base << " " << r.path;
    EXPECT_EQ(status, r.status) << r.base << " " << r.path;
  }
  // Drive c maps to a plain folder and not into a share, so the path comes back unchanged with
  // status -1.
  int status = 0;
  EXPECT_EQ(S(universalName("c:/x", &status)), "c:/x");
  EXPECT_EQ(status, -1);
}

TEST_F(PathHelpers, UniversalNameOfADriveInsideAShare) {
  // n: stands for a folder inside the share's folder, as a mapped network drive would.
  ASSERT_TRUE(platform::makeFolder(native("share")));
  ASSERT_TRUE(platform::makeFolder(native("share/projects")));
  // The share is mapped like a drive named by its network root. n: maps to a folder inside it, so
  // the universal name is the share plus "projects".
  platform::setDrive("//srv/cad", native("share"));
  platform::setDrive("n", native("share/projects"));
  int status = 0;
  EXPECT_EQ(S(universalName("n:\\a\\b.cfg", &status)), "//srv/cad/projects/a/b.cfg");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(comparePaths("n:/a/b.cfg", "//srv/cad/projects"), 1);
}

// Every prefix of the split path is created in turn. With q: unmapped, no prefix can be made, so
// the final existence check fails.
TEST_F(PathHelpers, MakeDirectoriesAndCanCreateFile) {
  EXPECT_TRUE(makeDirectories("c:/m/n/o"));
  EXPECT_TRUE(fs::is_directory(native("m/n/o")));
  EXPECT_TRUE(makeDirectories(native("p/q").c_str()));
  EXPECT_FALSE(makeDirectories("q:/unmapped/x"));

  writeFile(native("m/existing.txt"), "x");
  struct Case { const char* path; int expected; };
  // "c:/m/a/b/c/new.txt" walks up through missing folders to c:/m and then tries "c:/m/a" there.
  // "c:/m/existing.txt/sub" has a file as its folder, so the trial open fails.
  const Case cases[] = {
      {"c:/m/existing.txt", 1},  {"c:/m/new.txt", 1},  {"c:/m/a/b/c/new.txt", 1},
      {"", 0},                   {"q:/x/y", 0},        {"c:/m/existing.txt/sub", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(canCreateFile(c.path), c.expected) << c.path;
  // The tests leave nothing behind.
  EXPECT_FALSE(fs::exists(native("m/new.txt")));
  EXPECT_FALSE(fs::exists(native("m/a")));

  // The expectation runs only when the platform layer itself reports the file as not writable,
  // because owner_read alone may not take away write access for the running user.
  fs::permissions(native("m/existing.txt"), fs::perms::owner_read);
  if (!platform::isAccessible(native("m/existing.txt"), platform::kAccessWrite)) {
    EXPECT_EQ(canCreateFile("c:/m/existing.txt"), 0);
  }
}

TEST_F(PathHelpers, FindInSearchPath) {
  makeDirectories("c:/s1");
  makeDirectories("c:/s2");
  writeFile(native("s1/f.txt"), "1");
  writeFile(native("s2/f.txt"), "2");
  writeFile(native("s2/only2.txt"), "2");
  setVariable("SP", "c:/s1");
  struct Case { const char* name; const char* list; bool expanded; const char* expected; };
  // The second case returns "$SP/f.txt" unexpanded: the item "$SP/" loses its trailing '/' and
  // gets "/f.txt". An empty name returns the first existing folder of the list.
  const Case cases[] = {
      {"f.txt", "c:/s0;$SP/;c:/s2", true, "c:/s1/f.txt"},
      {"f.txt", "c:/s0;$SP/;c:/s2", false, "$SP/f.txt"},
      {"only2.txt/", "$NOPE;;c:/s2\\", true, "c:/s2/only2.txt"},
      {"c:/s2/f.txt", "$SP", false, "c:/s2/f.txt"},       // absolute and present
      {"f.txt", "", true, ""},                            // an empty list finds nothing
      {"missing.txt", "c:/s1;c:/s2", true, ""},
      {"", "c:/s0;c:/s2", true, "c:/s2"},                 // no name: the folder itself
  };
  for (const Case& c : cases)
    EXPECT_EQ(S(findInSearchPath(c.name, c.list, c.expanded)), c.expected) << c.name << " in "
                                                                            << c.list;
}

TEST_F(PathHelpers, CopyFileKeepTimes) {
  makeDirectories("c:/d");
  writeFile(native("d/src.txt"), "hello");
  ASSERT_TRUE(platform::setFileTimes("c:/d/src.txt", 1000000000, 1000000000));
  // "hello" is 5 bytes; a quarter of that is 1, which clamps up to a 1000-byte buffer.
  EXPECT_EQ(copyFileKeepTimes("c:/d/copy.txt", "c:\\d\\src.txt"), 1);
  EXPECT_EQ(readAll(native("d/copy.txt")), "hello");
  platform::FileStatus st;
  ASSERT_TRUE(platform::status("c:/d/copy.txt", st));
  EXPECT_EQ(st.modified, 1000000000);

  // Bytes of i * 7 include zeros and every value, so the comparison catches truncation and
  // text-mode changes.
  std::string big(200000, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  writeFile(native("d/big.bin"), big);
  // 200000 bytes give a quarter of 50000, the clamp's upper bound, so the copy takes four full
  // reads before the empty one.
  EXPECT_EQ(copyFileKeepTimes("c:/d/big-copy.bin", "c:/d/big.bin"), 1);
  EXPECT_EQ(readAll(native("d/big-copy.bin")), big);

  EXPECT_EQ(copyFileKeepTimes("c:/d/x.txt", "c:/d/missing.txt"), -2);
  EXPECT_EQ(copyFileKeepTimes("c:/nofolder/x.txt", "c:/d/src.txt"), -3);
  // An unmapped source fails as a missing one does (-2). An unmapped destination fails to open
  // (-3).
  EXPECT_EQ(copyFileKeepTimes("c:/d/x.txt", "q:/unmapped.txt"), -2);
  EXPECT_EQ(copyFileKeepTimes("q:/unmapped.txt", "c:/d/src.txt"), -3);
}

TEST_F(PathHelpers, CopyOntoItselfCopiesNothing) {
  makeDirectories("c:/d/sub");
  writeFile(native("d/src.txt"), "precious");
  fs::create_hard_link(native("d/src.txt"), native("d/hard.txt"));
  fs::create_symlink(native("d/src.txt"), native("d/soft.txt"));
  platform::setDrive("e", dir_.path());  // a second drive onto the same folder
  // Each name reaches the source in a different way: by case, by a trailing separator, through a
  // hard link, through a symbolic link, through a second drive, through "..", or by its host path.
  const std::string sameFile[] = {"C:\\D\\SRC.TXT", "c:/d/src.txt/",   "c:/d/hard.txt",
                                  "c:/d/soft.txt",    "e:/d/src.txt",    "c:/d/sub/../src.txt",
                                  native("d/src.txt")};
  for (const std::string& destination : sameFile) {
    EXPECT_EQ(copyFileKeepTimes(destination.c_str(), "c:/d/src.txt"), 0) << destination;
    // The source must keep its content; opening a destination for writing would have truncated it.
    EXPECT_EQ(readAll(native("d/src.txt")), "precious") << destination;
  }
}

TEST_F(PathHelpers, SizesAndTimes) {
  makeDirectories("c:/t");
  writeFile(native("t/five"), "12345");
  writeFile(native("t/empty"), "");
  EXPECT_EQ(fileSize("c:/t/five"), 5);
  EXPECT_EQ(fileSize("c:/t/empty"), 0);
  EXPECT_EQ(fileSize("c:/t/missing"), -1);
  // A folder exists but is not a regular file, so its size is -1.
  EXPECT_EQ(fileSize("c:/t"), -1);

  ASSERT_TRUE(platform::setFileTimes("c:/t/five", 100, 100));
  ASSERT_TRUE(platform::setFileTimes("c:/t/empty", 200, 200));
  int status = 0;
  EXPECT_EQ(compareModificationTimes("c:/t/five", "c:/t/empty", &status), -1);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(compareModificationTimes("c:/t/empty", "c:/t/five", &status), 1);
  EXPECT_EQ(compareModificationTimes("c:/t/five", "c:/t/five", &status), 0);
  // The result means nothing when a file is missing; only the status is checked.
  compareModificationTimes("c:/t/five", "c:/t/missing", &status);
  EXPECT_EQ(status, -1);
}

TEST_F(PathHelpers, WorkingDirectory) {
  makeDirectories("c:/w/inner");
  // The canonical form is expected, because absoluteDirectory returns the working folder as the
  // platform reports it after entering the folder.
  const std::string inner = fs::canonical(native("w/inner")).string();
  const std::string before = platform::currentFolder();

  int status = 0;
  EXPECT_EQ(S(absoluteDirectory("c:/w/x/../inner/", &status)), inner);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(platform::currentFolder(), before);  // restored
  // A failed expansion returns the expansion's own result with status -2, and no folder is
  // entered.
  EXPECT_EQ(S(absoluteDirectory("$NOPE/x", &status)), "NOPE");
  EXPECT_EQ(status, -2);
  EXPECT_EQ(S(absoluteDirectory("c:/w/missing", &status)), "");
  EXPECT_EQ(status, -3);
  // The trailing strip turns "/" into nothing, and the root is put back before the folder is
  // entered.
  EXPECT_EQ(S(absoluteDirectory("/", &status)), "/");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(platform::currentFolder(), before);

  setVariable("W", "c:/w");
  // The trailing '\' is stripped after expansion, before the folder is entered.
  EXPECT_EQ(changeDirectory("$W/inner\\"), 1);
  EXPECT_EQ(S(currentDirectory()), inner);
  EXPECT_EQ(S(directoryPart("file", true)), inner);
  EXPECT_EQ(changeDirectory("$NOPE"), -1);
  EXPECT_EQ(changeDirectory("c:/w/missing"), -1);
  EXPECT_EQ(changeDirectory("q:/x"), -1);
  // Failed changes leave the working folder where the successful one put it.
  EXPECT_EQ(S(currentDirectory()), inner);
}

TEST_F(PathHelpers, ModuleFileName) {
  EXPECT_FALSE(moduleFileName().isEmpty());
  // The handle is looked up from moduleFolder's address, so the override applies to the module
  // that holds the helpers.
  const platform::ModuleHandle self =
      platform::moduleOfAddress(reinterpret_cast<const void*>(&moduleFolder));
  platform::setModuleFileNameOverride(self, "c:/cad/bin/kx.dll");
  EXPECT_EQ(S(moduleFolder()), "c:/cad/bin");
  EXPECT_EQ(S(moduleFileName()), "kx.dll");
  platform::setModuleFileNameOverride(self, "//srv/share/kx.dll");
  EXPECT_EQ(S(moduleFolder()), "//srv/share");
  platform::setModuleFileNameOverride(self, "c:/kx.dll");
  // The two-character folder "c:" gets '/' appended, so the result is "c:/" and not "c:".
  EXPECT_EQ(S(moduleFolder()), "c:/");
  // The override is removed so that later tests see the real module file name.
  platform::clearModuleFileNameOverride(self);
}

}  // namespace
