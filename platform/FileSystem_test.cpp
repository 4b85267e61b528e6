/*
 * Checks the file-system layer against real things that most tests build in a fresh TempDir:
 * files, folders, symbolic and hard links, named pipes and links to devices. The fixtures are made
 * with std::filesystem and POSIX calls (mkfifo, flock, fork), not with the functions under test,
 * so each result is compared with something the tested code did not make. ReplaceTest clears the
 * fault hook in TearDown so a failing test cannot leave failures injected into later ones. Its
 * names() lists the folder through listFolder, which sorts by byte order, and the tests use it to
 * prove that no temporary file is left behind.
 */
#include "platform/FileSystem.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Path.h"
#include "platform/testing/FileText.h"
#include "platform/testing/ScopedEnv.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/Unprivileged.h"

namespace platform {
namespace {

using kxtesting::readFile;
using kxtesting::writeFile;

namespace fs = std::filesystem;

// Sets the two times to different values (modified 1000000000, accessed 900000000), so a swapped
// field would show. The link reports its target's kind and is flagged only by isLink.
TEST(FileSystemTest, StatusOfFilesFoldersAndLinks) {
  TempDir dir;
  writeFile(dir.file("a.txt"), "hello");
  fs::create_directory(dir.file("sub"));
  fs::create_symlink(dir.file("a.txt"), dir.file("link"));
  ASSERT_TRUE(setFileTimes(dir.file("a.txt"), 1000000000, 900000000));

  FileStatus st;
  ASSERT_TRUE(status(dir.file("a.txt"), st));
  EXPECT_EQ(st.kind, FileKind::File);
  EXPECT_EQ(st.size, 5u);
  EXPECT_EQ(st.modified, 1000000000);
  EXPECT_EQ(st.accessed, 900000000);
  EXPECT_FALSE(st.isLink);

  ASSERT_TRUE(status(dir.file("link"), st));
  EXPECT_EQ(st.kind, FileKind::File);
  EXPECT_TRUE(st.isLink);

  ASSERT_TRUE(status(dir.path() + "\\sub", st));   // either separator
  EXPECT_EQ(st.kind, FileKind::Folder);

  // st still holds the folder's status from above, so kind None here shows that a failed status
  // resets out.
  EXPECT_FALSE(status(dir.file("missing"), st));
  EXPECT_EQ(st.kind, FileKind::None);
  EXPECT_TRUE(isFile(dir.file("a.txt")));
  EXPECT_FALSE(isFile(dir.file("sub")));
  EXPECT_TRUE(isFolder(dir.file("sub")));

  // Only one of the two times is changed when only one is given.
  ASSERT_TRUE(setFileTimes(dir.file("a.txt"), std::nullopt, 1200000000));
  // Only the access time was given, so modified stays at 1000000000 while accessed becomes
  // 1200000000.
  ASSERT_TRUE(status(dir.file("a.txt"), st));
  EXPECT_EQ(st.modified, 1000000000);
  EXPECT_EQ(st.accessed, 1200000000);
}

// Only a regular file, or a link to one, is opened; a pipe with no writer, a device or a folder
// gives null at once instead of blocking or reading without end.
TEST(FileSystemTest, OpenRegularFileOpensNothingElse) {
  TempDir dir;
  writeFile(dir.file("part.out"), "DRAWING");
  fs::create_symlink(dir.file("part.out"), dir.file("link.out"));
  ASSERT_EQ(::mkfifo(dir.file("pipe.out").c_str(), 0644), 0);
  fs::create_symlink(dir.file("pipe.out"), dir.file("pipe-link.out"));
  // A device reached through a name in the folder; reading it would never end.
  fs::create_symlink("/dev/zero", dir.file("zero.out"));
  fs::create_directory(dir.file("folder.out"));
  // A link to nothing counts as missing, so it must open nothing.
  fs::create_symlink(dir.file("none"), dir.file("dangling"));
  for (const char* name : {"part.out", "link.out"}) {
    std::FILE* f = openRegularFile(dir.file(name));
    ASSERT_NE(f, nullptr) << name;
    char text[16] = {};
    EXPECT_EQ(std::fread(text, 1, sizeof text, f), 7u) << name;
    EXPECT_STREQ(text, "DRAWING");
    std::fclose(f);
  }
  // Each of these must give null at once; an open that blocked on pipe.out would hang the test
  // instead of failing it.
  for (const char* name :
       {"pipe.out", "pipe-link.out", "zero.out", "folder.out", "missing.out", "dangling"}) {
    EXPECT_EQ(openRegularFile(dir.file(name)), nullptr) << name;
  }
  // /dev/null is a device even though reading it ends at once; the empty path names nothing.
  EXPECT_EQ(openRegularFile("/dev/null"), nullptr);
  EXPECT_EQ(openRegularFile(""), nullptr);
}

// Modes that write open only a regular file as well: a pipe with no reader is neither waited on
// nor written, a device is not opened, and "w" empties a regular file as fopen does.
TEST(FileSystemTest, OpenRegularFileWithWritingModes) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir.file("zero"));
  fs::create_directory(dir.file("folder"));
  // Writing modes are tried too: a pipe with no reader must not be waited on, and the device must
  // not be opened.
  for (const char* mode : {"rb", "rb+", "wb", "wb+", "ab", "a+"}) {
    for (const char* name : {"pipe", "zero", "folder"})
      EXPECT_EQ(openRegularFile(dir.file(name), mode), nullptr) << name << " " << mode;
  }
  // After every mode has been tried, the pipe is still a pipe: no writing mode replaced it with a
  // regular file.
  EXPECT_TRUE(fs::is_fifo(dir.file("pipe")));

  // "rb+" needs an existing file, so it opens nothing and creates nothing.
  EXPECT_EQ(openRegularFile(dir.file("none"), "rb+"), nullptr);
  EXPECT_FALSE(fs::exists(dir.file("none")));
  writeFile(dir.file("kept"), "old");
  std::FILE* f = openRegularFile(dir.file("kept"), "ab");
  ASSERT_NE(f, nullptr);
  std::fputs("+new", f);
  std::fclose(f);
  EXPECT_EQ(readFile(dir.file("kept")), "old+new");
  // "wb" on an existing regular file empties it, so only "w" remains.
  f = openRegularFile(dir.file("kept"), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("w", f);
  std::fclose(f);
  EXPECT_EQ(readFile(dir.file("kept")), "w");
  f = openRegularFile(dir.file("made"), "wb+");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(fs::is_regular_file(dir.file("made")));
  // "x" is no fopen mode, so nothing is opened, even on a regular file.
  EXPECT_EQ(openRegularFile(dir.file("kept"), "x"), nullptr) << "no such mode";
}

// Limit 10 on 10 bytes is Whole. Limit 4 gives TooLarge and the first 4 bytes. Limit 0 on a
// non-empty file is TooLarge with nothing read, while the empty file at limit 0 is Whole.
TEST(FileSystemTest, ReadRegularFileBoundsWhatItReads) {
  TempDir dir;
  writeFile(dir.file("ten"), "0123456789");
  writeFile(dir.file("empty"), "");
  ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir.file("zero"));
  fs::create_directory(dir.file("folder"));
  // The stale text shows that out is emptied first, not appended to.
  std::string text = "stale";
  EXPECT_EQ(readRegularFile(dir.file("ten"), text, 10), FileRead::Whole);
  EXPECT_EQ(text, "0123456789");
  EXPECT_EQ(readRegularFile(dir.file("ten"), text, 4), FileRead::TooLarge);
  EXPECT_EQ(text, "0123");
  EXPECT_EQ(readRegularFile(dir.file("ten"), text, 0), FileRead::TooLarge);
  EXPECT_EQ(text, "");
  EXPECT_EQ(readRegularFile(dir.file("empty"), text, 0), FileRead::Whole);
  for (const char* name : {"pipe", "zero", "folder", "none"}) {
    text = "stale";
    // Even when nothing is opened, out is emptied.
    EXPECT_EQ(readRegularFile(dir.file(name), text, 1 << 20), FileRead::NotOpened) << name;
    EXPECT_EQ(text, "") << name;
  }
  // More than one read's worth, cut inside the second piece.
  const std::string big(100000, 'x');
  writeFile(dir.file("big"), big);
  EXPECT_EQ(readRegularFile(dir.file("big"), text, 70000), FileRead::TooLarge);
  EXPECT_EQ(text.size(), 70000u);
  // The same text, left cut at 70000 bytes, is emptied again and then holds all 100000 bytes.
  EXPECT_EQ(readRegularFile(dir.file("big"), text, UINT64_MAX), FileRead::Whole);
  EXPECT_EQ(text, big);
}

// A stream of any kind is read to its end, or to the bound: a device without end stops there.
TEST(FileSystemTest, ReadStreamBoundsWhateverItReads) {
  std::string text = "stale";
  std::FILE* zero = std::fopen("/dev/zero", "rb");
  ASSERT_NE(zero, nullptr);
  // /dev/zero never ends, so only the bound stops the read: exactly 200000 zero bytes, and
  // TooLarge.
  EXPECT_EQ(readStream(zero, text, 200000), FileRead::TooLarge);
  EXPECT_EQ(text, std::string(200000, '\0'));
  std::fclose(zero);
  std::FILE* null = std::fopen("/dev/null", "rb");
  ASSERT_NE(null, nullptr);
  // /dev/null ends at once, so limit 0 already holds all of it.
  EXPECT_EQ(readStream(null, text, 0), FileRead::Whole);
  EXPECT_EQ(text, "");
  std::fclose(null);
  // The write end is closed after 10 bytes, so the read reaches the end of the stream. Exactly 10
  // bytes at limit 10 is Whole, because TooLarge means more than the limit was there.
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ASSERT_EQ(::write(ends[1], "command X\n", 10), 10);
  ::close(ends[1]);
  std::FILE* pipe = ::fdopen(ends[0], "rb");
  ASSERT_NE(pipe, nullptr);
  EXPECT_EQ(readStream(pipe, text, 10), FileRead::Whole);
  EXPECT_EQ(text, "command X\n");
  std::fclose(pipe);
}

// a.txt is readable, yet a regular file comes back as Unreadable: the reason is asked after an
// open has failed, and the file's mode is not checked. The self-referring link cannot be resolved,
// so it is Unreadable too and not Missing.
TEST(FileSystemTest, WhyNothingWasOpened) {
  TempDir dir;
  writeFile(dir.file("a.txt"), "x");
  fs::create_directory(dir.file("sub"));
  ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir.file("zero"));
  fs::create_symlink(dir.file("gone"), dir.file("dangling"));
  fs::create_symlink(dir.file("loop"), dir.file("loop"));
  const struct {
    const char* name;
    NotOpenedReason reason;
  } cases[] = {{"none", NotOpenedReason::Missing},     {"dangling", NotOpenedReason::Missing},
               {"sub", NotOpenedReason::Folder},       {"pipe", NotOpenedReason::NotAFile},
               {"zero", NotOpenedReason::NotAFile},    {"loop", NotOpenedReason::Unreadable},
               {"a.txt", NotOpenedReason::Unreadable}};
  for (const auto& c : cases)
    EXPECT_EQ(notOpenedReason(dir.file(c.name)), c.reason) << c.name;
}

TEST(FileSystemTest, AccessModes) {
  TempDir dir;
  writeFile(dir.file("rw"), "x");
  writeFile(dir.file("ro"), "x");
  fs::permissions(dir.file("ro"), fs::perms::owner_read);
  EXPECT_TRUE(exists(dir.file("rw")));
  EXPECT_TRUE(exists(dir.path()));
  EXPECT_FALSE(exists(dir.file("none")));
  EXPECT_TRUE(isAccessible(dir.file("rw"), kAccessRead | kAccessWrite));
  EXPECT_TRUE(isAccessible(dir.file("ro"), kAccessRead));
  // Root writes anything.
  bool privileged = std::ofstream(dir.file("ro"), std::ios::app).is_open();
  // Write access is checked only when the append open failed; if it succeeded, the mode bits do
  // not bind this user.
  if (!privileged) {
    EXPECT_FALSE(isAccessible(dir.file("ro"), kAccessWrite));
  }
}

TEST(FileSystemTest, MissingOnlyWhenNothingIsThere) {
  TempDir dir;
  writeFile(dir.file("a.txt"), "x");
  fs::create_directory(dir.file("sub"));
  fs::create_symlink(dir.file("gone"), dir.file("dangling"));
  fs::create_symlink(dir.file("loop"), dir.file("loop"));
  EXPECT_TRUE(isMissing(dir.file("none")));
  // Nothing is there, because a folder on the way to it does not exist.
  EXPECT_TRUE(isMissing(dir.file("none/x")));
  EXPECT_TRUE(isMissing(dir.file("a.txt/x")));    // a file is no folder to hold one
  EXPECT_TRUE(isMissing(dir.file("dangling")));
  EXPECT_FALSE(isMissing(dir.file("a.txt")));
  EXPECT_FALSE(isMissing(dir.file("sub")));
  EXPECT_FALSE(isMissing(dir.file("loop")));      // something is there that cannot be opened
}

TEST(FileSystemTest, RemoveRenameAndFolders) {
  TempDir dir;
  writeFile(dir.file("a"), "A");
  writeFile(dir.file("b"), "B");
  EXPECT_FALSE(renamePath(dir.file("a"), dir.file("b")));   // never overwrites
  EXPECT_EQ(readFile(dir.file("b")), "B");
  EXPECT_TRUE(renamePath(dir.file("a"), dir.file("c")));
  EXPECT_FALSE(exists(dir.file("a")));
  EXPECT_EQ(readFile(dir.file("c")), "A");

  EXPECT_TRUE(makeFolder(dir.file("f")));
  // makeFolder is false for a folder that already exists, unlike makeFolders below.
  EXPECT_FALSE(makeFolder(dir.file("f")));
  EXPECT_FALSE(removeFile(dir.file("f")));   // a folder is not a file
  EXPECT_TRUE(makeFolders(dir.file("x/y/z")));
  EXPECT_TRUE(makeFolders(dir.file("x/y/z")));   // existing: still true
  EXPECT_TRUE(isFolder(dir.file("x/y/z")));
  EXPECT_FALSE(removeFolder(dir.file("x")));   // not empty
  EXPECT_FALSE(makeFolders(dir.file("c/sub")));   // "c" is a file
  EXPECT_TRUE(removeFile(dir.file("c")));
  // The file has gone, so a second removal fails.
  EXPECT_FALSE(removeFile(dir.file("c")));
  EXPECT_TRUE(removeFolder(dir.file("f")));
}

// Expected order is byte order: "A.cfg" sorts before "b.cfg" because upper-case letters come
// before lower-case. The dangling link has kind Other, not None. The folder link reports its
// target's kind, Folder.
TEST(FileSystemTest, ListingIsSortedAndTyped) {
  TempDir dir;
  writeFile(dir.file("b.cfg"), "");
  writeFile(dir.file("A.cfg"), "");
  fs::create_directory(dir.file("sub"));
  fs::create_directory_symlink(dir.file("sub"), dir.file("sublink"));
  fs::create_symlink(dir.file("gone"), dir.file("dangling"));
  std::vector<FolderEntry> e;
  ASSERT_TRUE(listFolder(dir.path(), e));
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[0].name, "A.cfg");
  EXPECT_EQ(e[0].kind, FileKind::File);
  EXPECT_EQ(e[1].name, "b.cfg");
  EXPECT_EQ(e[2].name, "dangling");
  EXPECT_EQ(e[2].kind, FileKind::Other);
  EXPECT_TRUE(e[2].isLink);
  EXPECT_EQ(e[3].name, "sub");
  EXPECT_EQ(e[3].kind, FileKind::Folder);
  EXPECT_FALSE(e[3].isLink);
  EXPECT_EQ(e[4].name, "sublink");
  EXPECT_EQ(e[4].kind, FileKind::Folder);
  EXPECT_TRUE(e[4].isLink);
  // listFolder fails on a missing folder and leaves entries empty, although the vector held 5
  // entries before.
  EXPECT_FALSE(listFolder(dir.file("none"), e));
  EXPECT_TRUE(e.empty());
}

TEST(FileSystemTest, CopyNeverDestroysItsSource) {
  TempDir dir;
  std::string big(300000, 'x');
  // i * 7, cut to a char, spreads the bytes over all values, so a chunk that is dropped, repeated
  // or moved would change the copy.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  writeFile(dir.file("src"), big);
  EXPECT_TRUE(copyFile(dir.file("src"), dir.file("dst")));
  EXPECT_EQ(readFile(dir.file("dst")), big);
  // A longer old destination replaced by the 3-byte "new" must keep none of its old tail.
  writeFile(dir.file("dst"), "old and longer than the new one");
  writeFile(dir.file("small"), "new");
  EXPECT_TRUE(copyFile(dir.file("small"), dir.file("dst")));
  EXPECT_EQ(readFile(dir.file("dst")), "new");

  // The same file under other names: refused, left whole.
  fs::create_hard_link(dir.file("src"), dir.file("hard"));
  fs::create_symlink(dir.file("src"), dir.file("soft"));
  // The same file under its own name, a hard link and a symbolic link are each refused, and the
  // source stays intact.
  EXPECT_FALSE(copyFile(dir.file("src"), dir.file("src")));
  EXPECT_FALSE(copyFile(dir.file("src"), dir.file("hard")));
  EXPECT_FALSE(copyFile(dir.file("soft"), dir.file("src")));
  EXPECT_EQ(readFile(dir.file("src")), big);
  EXPECT_TRUE(sameFile(dir.file("src"), dir.file("hard")));
  // "./src" and the link reach one file by different paths.
  EXPECT_TRUE(sameFile(dir.file("soft"), dir.file("./src")));
  EXPECT_FALSE(sameFile(dir.file("src"), dir.file("small")));
  EXPECT_FALSE(sameFile(dir.file("src"), dir.file("missing")));

  // A failed copy creates nothing at the destination.
  EXPECT_FALSE(copyFile(dir.file("missing"), dir.file("x")));
  EXPECT_FALSE(exists(dir.file("x")));
  EXPECT_FALSE(copyFile(dir.path(), dir.file("x")));   // a folder is no file
  // A pipe with no writer is not waited on, a device is not read without end.
  ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir.file("zero"));
  // The pipe has no writer and the device has no end; both are refused without waiting, and x is
  // never made.
  EXPECT_FALSE(copyFile(dir.file("pipe"), dir.file("x")));
  EXPECT_FALSE(copyFile(dir.file("zero"), dir.file("x")));
  EXPECT_FALSE(exists(dir.file("x")));
}

TEST(FileSystemTest, WorkingTempAndWindowsFolders) {
  TempDir dir;
  std::string old = currentFolder();
  ASSERT_FALSE(old.empty());
  ASSERT_TRUE(changeFolder(dir.path()));
  // The working folder is reported with links resolved, so it is compared with the canonical form
  // of the temporary folder.
  EXPECT_EQ(fs::path(currentFolder()), fs::canonical(dir.path()));
  ASSERT_TRUE(changeFolder(old));
  EXPECT_FALSE(changeFolder(dir.file("none")));

  {
    // Trailing slashes are dropped: "/var/tmp/x//" becomes "/var/tmp/x".
    ScopedEnv tmp("TMPDIR", "/var/tmp/x//");
    EXPECT_EQ(tempFolder(), "/var/tmp/x");
  }
  {
    ScopedEnv tmp("TMPDIR", "");
    EXPECT_EQ(tempFolder(), "/tmp");
  }

  std::string def = windowsFolder();
  EXPECT_EQ(fs::path(def).filename(), "windows");
  // A drive-letter path is kept as given, without its trailing backslash.
  setWindowsFolder("c:\\WINDOWS\\");
  EXPECT_EQ(windowsFolder(), "c:\\WINDOWS");
  // The empty text brings back the default recorded at the start of the test.
  setWindowsFolder("");
  EXPECT_EQ(windowsFolder(), def);
}

// ---- atomic replacement ---------------------------------------------------------------------

ReplaceStep gFailAt;
// A plain function, because ReplaceFaultHook is a bare function pointer that cannot capture; it
// reads the step to fail from gFailAt.
bool failAtStep(ReplaceStep step) { return step == gFailAt; }

class ReplaceTest : public ::testing::Test {
protected:
  void TearDown() override { setReplaceFaultHook(nullptr); }
  std::vector<std::string> names() {
    std::vector<FolderEntry> e;
    listFolder(dir.path(), e);
    std::vector<std::string> n;
    for (auto& x : e) n.push_back(x.name);
    return n;
  }
  TempDir dir;
};

TEST_F(ReplaceTest, WritesNewAndReplacesOld) {
  std::string file = dir.file("plinth.cfg");
  ASSERT_TRUE(replaceFileContents(file, "first"));
  EXPECT_EQ(readFile(file), "first");
  // The mode is changed to 0640 between the two writes, so the check below shows that a replaced
  // file keeps its bits instead of getting 0666 less the umask.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The data holds a NUL byte and is 7 bytes long; it must be written by size, not as a C string.
  ASSERT_TRUE(replaceFileContents(file, std::string("se\0cond", 7)));
  EXPECT_EQ(readFile(file), std::string("se\0cond", 7));
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(names(), std::vector<std::string>{"plinth.cfg"});   // no temporary file left
}

TEST_F(ReplaceTest, AFailureAtAnyStepLeavesTheOldFileWhole) {
  std::string file = dir.file("plinth.cfg");
  writeFile(file, "old contents");
  // Each step fails in turn; every time, the call must report an error, keep the old bytes and
  // leave no temporary, even when the failure comes after the temporary was written.
  for (ReplaceStep step : {ReplaceStep::CreateTemp, ReplaceStep::Write, ReplaceStep::Flush,
                           ReplaceStep::Close, ReplaceStep::Rename}) {
    gFailAt = step;
    setReplaceFaultHook(&failAtStep);
    std::string error;
    EXPECT_FALSE(replaceFileContents(file, "new contents", &error)) << int(step);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readFile(file), "old contents") << int(step);
    EXPECT_EQ(names(), std::vector<std::string>{"plinth.cfg"}) << int(step);
  }
  // With the hook cleared, the same replacement succeeds, so the failures above came only from the
  // hook.
  setReplaceFaultHook(nullptr);
  EXPECT_TRUE(replaceFileContents(file, "new contents"));
  EXPECT_EQ(readFile(file), "new contents");
}

TEST_F(ReplaceTest, ALinkStaysALink) {
  fs::create_directory(dir.file("real"));
  writeFile(dir.file("real/target"), "old");
  // The link target is relative to the link's folder. Replacing through the link must write the
  // target and keep the link itself.
  fs::create_symlink("real/target", dir.file("link"));
  ASSERT_TRUE(replaceFileContents(dir.file("link"), "new"));
  EXPECT_TRUE(fs::is_symlink(dir.file("link")));
  EXPECT_EQ(readFile(dir.file("real/target")), "new");
}

// A file its user may not write stays as it is, bytes and mode, though the folder would let a
// rename replace it; so does the destination of a copy. Run as a user the mode applies to.
TEST_F(ReplaceTest, RefusesAFileItsUserMayNotWrite) {
  const std::string file = dir.file("plinth.cfg");
  writeFile(file, "old contents");
  writeFile(dir.file("source"), "copied");
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The folder is opened to everyone, so a rename would be allowed; only the file's own read-only
  // mode can refuse the write.
  fs::permissions(dir.path(), fs::perms::all);
  // The lambda returns both results and the error as one string, because it runs as another user;
  // "00" means neither replaced nor copied.
  const UnprivilegedRun run = runUnprivileged(dir.path(), [&] {
    std::string error;
    const bool replaced = replaceFileContents(file, "new contents", &error);
    const bool copied = copyFile(dir.file("source"), file);
    return std::to_string(replaced) + std::to_string(copied) + " " + error;
  });
  // Skipped where no unprivileged user can be used, since the mode does not bind a privileged one.
  if (!run.ran) GTEST_SKIP() << run.skipped;
  EXPECT_EQ(run.result, "00 replace " + file + ": Permission denied");
  EXPECT_EQ(readFile(file), "old contents");
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(names(), (std::vector<std::string>{"plinth.cfg", "source"}));   // no temporary left
}

TEST_F(ReplaceTest, RefusesFoldersAndMissingFolders) {
  fs::create_directory(dir.file("sub"));
  // A folder is no file to replace, and it stays a folder.
  EXPECT_FALSE(replaceFileContents(dir.file("sub"), "x"));
  EXPECT_TRUE(isFolder(dir.file("sub")));
  std::string error;
  // The error names the missing folder on the way.
  EXPECT_FALSE(replaceFileContents(dir.file("none/x"), "x", &error));
  EXPECT_NE(error.find("none"), std::string::npos);
  // A loop of links cannot be looked at: it may stand for a file, and stays as it is.
  fs::create_symlink("loop", dir.file("loop"));
  EXPECT_FALSE(replaceFileContents(dir.file("loop"), "x"));
  EXPECT_TRUE(fs::is_symlink(dir.file("loop")));
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// The pid of a process that has ended.
long deadPid() {
  // The child leaves at once through _exit, skipping exit handlers copied from the test process.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Reaped by waitpid, so the pid names no running process, though the system may later reuse it.
  return static_cast<long>(child);
}

// Only stale is removed: the live pid of this process, another file's name, a suffix that is not
// hex, a name without a pid, and a held lock each keep theirs.
TEST_F(ReplaceTest, RemovesOnlyStaleTemporariesOfTheSameFile) {
  const std::string file = dir.file("plinth.cfg");
  writeFile(file, "old");
  const std::string dead = std::to_string(deadPid());
  const std::string live = std::to_string(static_cast<long>(::getpid()));
  const std::string stale = ".plinth.cfg.tmp-" + dead + "-0badf00d";
  const std::string running = ".plinth.cfg.tmp-" + live + "-12345678";      // a save in progress
  const std::string other = ".other.cfg.tmp-" + dead + "-0badf00d";         // another file's
  const std::string foreign = ".plinth.cfg.tmp-" + dead + "-notahex1";      // not of the form
  const std::string old = ".plinth.cfg.tmp-0badf00d";                       // no pid in it
  for (const std::string& n : {stale, running, other, foreign, old}) writeFile(dir.file(n), "x");
  // A stale temporary whose lock someone holds is in use: it stays too.
  const std::string held = ".plinth.cfg.tmp-" + dead + "-aaaaaaaa";
  writeFile(dir.file(held), "x");
  // The exclusive flock makes held look like a replacement still in use, though its pid is dead.
  const int fd = ::open(dir.file(held).c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);

  // The replacement first removes the stale temporaries of plinth.cfg.
  ASSERT_TRUE(replaceFileContents(file, "new"));
  EXPECT_EQ(readFile(file), "new");
  // Sorted, because listFolder returns names in byte order.
  std::vector<std::string> expected = {other, foreign, old, running, held, "plinth.cfg"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names(), expected);

  ::close(fd);   // its writer is gone now
  // With the lock released, held is stale too, and this call removes it.
  removeStaleReplacements(file);
  expected.erase(std::find(expected.begin(), expected.end(), held));
  EXPECT_EQ(names(), expected);
}

}  // namespace
}  // namespace platform
