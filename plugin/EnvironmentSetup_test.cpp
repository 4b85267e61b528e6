/*
 * Tests setupEnvironment against modules whose file names are overridden per test inside a
 * temporary folder. It looks for start.env in the module's folder, its parent and its grandparent,
 * and reads only the nearest file found. Only the [ENVIRONS] entries are taken into the variables,
 * with %DirOfThisFile% filled in, and QUORVEL_PROGRAMDRIVE is set among the fallback variables.
 * Each test empties both variable tables before and after. Teardown also drops the module
 * override, so kModule never keeps a stale file name.
 */
#include "plugin/EnvironmentSetup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "config/VariableTables.h"
#include "foundation/RWCString.h"
#include "platform/FileSystem.h"
#include "platform/Module.h"
#include "platform/Path.h"
#include "platform/testing/ScopedEnv.h"
#include "platform/testing/ScopedDrive.h"
#include "platform/testing/TempDir.h"

namespace fs = std::filesystem;

namespace {

using platform::ScopedDrive;

// Copies exactly length() bytes, so the result does not depend on a terminating NUL.
std::string str(const RWCString& s) { return std::string(s.data(), s.length()); }

// Stands for a loaded module: only its address is used, as the key of a file-name override.
int fakeModule;
void* const kModule = &fakeModule;

void writeFile(const std::string& path, const std::string& data) {
  // Parent folders are made first, so a file can go into a/b or a/b/c before any other part of
  // that tree exists.
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << data;
}

// Tells an unset variable from one set to an empty value, which variable() cannot do.
bool hasVariable(const char* name) {
  RWCString value;
  return findVariable(name, value);
}

std::string variable(const char* name) { return str(variableValue(name)); }

// The drive is expected among the fallback variables, not the main table; the EXPECT fails the
// test when it is absent there.
std::string programDrive() {
  RWCString value;
  EXPECT_TRUE(findFallbackVariable("QUORVEL_PROGRAMDRIVE", value));
  return str(value);
}

class EnvironmentSetup : public ::testing::Test {
 protected:
  void SetUp() override {
    clearVariables();
    clearFallbackVariables();
  }
  void TearDown() override {
    // Dropped first, so that a later test cannot resolve kModule to this test's deleted folder.
    platform::clearModuleFileNameOverride(kModule);
    clearVariables();
    clearFallbackVariables();
  }

  // The module lives in root/a/b/c.
  void placeModule() { platform::setModuleFileNameOverride(kModule, tmp.file("a/b/c/kestrix.so")); }

  platform::TempDir tmp;
};

}  // namespace

TEST_F(EnvironmentSetup, SearchesTheModuleFolderItsParentAndGrandparentOnly) {
  struct Case {
    const char* folder;  // below the temporary root
    bool found;
  } cases[] = {{"a/b/c", true}, {"a/b", true}, {"a", true}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    // Called again for each case, so that a variable read in an earlier case cannot make a later
    // case pass.
    SetUp();
    // An empty folder means the temporary root itself, three levels above the module folder and so
    // just beyond the search.
    std::string file = *c.folder ? tmp.file(std::string(c.folder) + "/start.env")
                                 : tmp.file("start.env");
    writeFile(file, "[ENVIRONS]\nQUORVEL_TEST=here\n");
    // The module folder has to exist even when start.env lies higher up.
    fs::create_directories(tmp.file("a/b/c"));
    placeModule();
    setupEnvironment(kModule);
    EXPECT_EQ(hasVariable("QUORVEL_TEST"), c.found);
    if (c.found) {
      EXPECT_EQ(variable("QUORVEL_TEST"), "here");
    }
    // Removed so that each case's file is the only one in the tree.
    fs::remove(file);
  }
}

TEST_F(EnvironmentSetup, NearestFileHidesTheOnesAbove) {
  writeFile(tmp.file("a/b/c/start.env"), "[ENVIRONS]\nX=module folder\n");
  writeFile(tmp.file("a/b/start.env"), "[ENVIRONS]\nX=parent\nY=parent\n");
  placeModule();
  setupEnvironment(kModule);
  EXPECT_EQ(variable("X"), "module folder");
  // Y is absent, so the nearer file does not merge with the one above it; it replaces it.
  EXPECT_FALSE(hasVariable("Y"));  // the hidden file is not read at all
}

TEST_F(EnvironmentSetup, AFolderNamedStartEnvIsSkipped) {
  // A folder with the file's name is passed over, and the search goes on upward.
  fs::create_directories(tmp.file("a/b/c/start.env"));
  writeFile(tmp.file("a/b/start.env"), "[ENVIRONS]\nX=parent\n");
  placeModule();
  setupEnvironment(kModule);
  EXPECT_EQ(variable("X"), "parent");
}

TEST_F(EnvironmentSetup, EntriesOfEnvironsOnlyWithTheirFolderFilledIn) {
  writeFile(tmp.file("a/b/c/start.env"),
            "; comment\n"
            "TOP=outside any block\n"
            "[Other]\n"
            "NOT_MINE=1\n"
            "[environs]\n"
            "QUORVEL=%DirOfThisFile%/quorvel\n"
            "LOWER=%dirofthisfile%\n"
            "UPPER=%DIROFTHISFILE%/a;%DirOfThisFile%/b\n"
            "Raw=$QUORVEL/kept as written\n");
  placeModule();
  setupEnvironment(kModule);
  const std::string folder = tmp.file("a/b/c");
  EXPECT_EQ(variable("QUORVEL"), folder + "/quorvel");
  EXPECT_EQ(variable("LOWER"), folder);
  EXPECT_EQ(variable("UPPER"), folder + "/a;" + folder + "/b");
  // The value is stored verbatim, with no $-expansion and with its name's letter case kept.
  EXPECT_EQ(variable("Raw"), "$QUORVEL/kept as written");  // not expanded, name's case kept
  EXPECT_FALSE(hasVariable("TOP"));
  EXPECT_FALSE(hasVariable("NOT_MINE"));
  EXPECT_EQ(variableFlag("QUORVEL"), 0);
  EXPECT_EQ(programDrive(), "");  // a POSIX path has no drive
}

TEST_F(EnvironmentSetup, TheProcessEnvironmentIsNotChanged) {
  platform::ScopedEnv unset("QUORVEL_ENV_PROBE");
  writeFile(tmp.file("a/b/c/start.env"), "[ENVIRONS]\nQUORVEL_ENV_PROBE=value\n");
  placeModule();
  setupEnvironment(kModule);
  EXPECT_EQ(variable("QUORVEL_ENV_PROBE"), "value");
  EXPECT_EQ(std::getenv("QUORVEL_ENV_PROBE"), nullptr);
  EXPECT_EQ(std::getenv("QUORVEL_PROGRAMDRIVE"), nullptr);
}

TEST_F(EnvironmentSetup, ALaterRunTakesTheEditedValues) {
  writeFile(tmp.file("a/b/c/start.env"), "[ENVIRONS]\nX=first\n");
  placeModule();
  setupEnvironment(kModule);
  EXPECT_EQ(variable("X"), "first");
  writeFile(tmp.file("a/b/c/start.env"), "[ENVIRONS]\nX=second\n");
  setupEnvironment(kModule);
  EXPECT_EQ(variable("X"), "second");
  // A single entry shows that the rerun replaced X rather than adding a second copy.
  EXPECT_EQ(programVariables().entries(), 1u);
}

TEST_F(EnvironmentSetup, ModuleOnADriveLetter) {
  // Drive v: is the temporary folder; the module sits three levels below its root.
  ScopedDrive drive("v", tmp.path());
  writeFile(tmp.file("start.env"), "[ENVIRONS]\nROOT=drive root\n");
  fs::create_directories(tmp.file("one/two/three"));
  // A backslashed drive path, resolved through the v: mapping onto tmp.
  platform::setModuleFileNameOverride(kModule, "V:\\one\\two\\three\\kestrix.dll");

  setupEnvironment(kModule);
  EXPECT_EQ(programDrive(), "V:");
  // The root lies above "one", the grandparent of the module folder "three".
  EXPECT_FALSE(hasVariable("ROOT"));  // the drive's root is above the grandparent

  writeFile(tmp.file("one/start.env"), "[ENVIRONS]\nQUORVEL=%DirOfThisFile%/q\n");
  setupEnvironment(kModule);
  // The filled-in folder keeps its drive and uses forward slashes.
  EXPECT_EQ(variable("QUORVEL"), "V:/one/q");
}

TEST_F(EnvironmentSetup, ModuleOnANetworkShare) {
  ScopedDrive share("//envsrv/tools", tmp.path());
  writeFile(tmp.file("bin/start.env"), "[ENVIRONS]\nQUORVEL=%DirOfThisFile%/../q\n");
  platform::setModuleFileNameOverride(kModule, "\\\\envsrv\\tools\\bin\\kestrix.dll");
  setupEnvironment(kModule);
  EXPECT_EQ(programDrive(), "//envsrv/tools");
  // The "../" segment is kept as written, not normalised away.
  EXPECT_EQ(variable("QUORVEL"), "//envsrv/tools/bin/../q");
}

TEST_F(EnvironmentSetup, AModuleWithoutAFolderNeverReadsTheWorkingFolder) {
  writeFile(tmp.file("start.env"), "[ENVIRONS]\nX=working folder\n");
  std::string old = platform::currentFolder();
  ASSERT_TRUE(platform::changeFolder(tmp.path()));
  // A bare file name has no folder, and the working folder must not stand in for one.
  platform::setModuleFileNameOverride(kModule, "kestrix.so");
  setupEnvironment(kModule);
  platform::clearModuleFileNameOverride(kModule);
  static int unknownModule;
  // A module with no known file name at all must also leave the variables untouched.
  setupEnvironment(&unknownModule);  // no file name at all
  platform::changeFolder(old);
  EXPECT_FALSE(hasVariable("X"));
  EXPECT_EQ(programDrive(), "");
}

TEST_F(EnvironmentSetup, TheBuildTreesStartEnvPointsAtTheSamples) {
  // The test program lies in the build tree's bin folder, beside the deliverables and the
  // start.env written for them.
  std::string bin = fs::path(platform::moduleFileName(nullptr)).parent_path().string();
  // Relies on the build having written start.env beside the test program.
  ASSERT_TRUE(fs::is_regular_file(bin + "/start.env")) << bin;
  platform::setModuleFileNameOverride(kModule, bin + "/libkestrix2000.so");
  setupEnvironment(kModule);
  for (const char* name : {"QUORVEL", "QUORVEL_SETUP", "QUORVEL_USER"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(hasVariable(name));
    EXPECT_TRUE(fs::is_directory(variable(name)));
  }
  EXPECT_TRUE(fs::is_regular_file(variable("QUORVEL_SETUP") + "/trovsol.cfg"));
  // QUORVEL_BIN is expected to equal the folder of the module file name set above.
  EXPECT_EQ(variable("QUORVEL_BIN"), bin);
}
