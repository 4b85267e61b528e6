#include "plugin/SettingsFileReport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/VariableTables.h"
#include "platform/testing/TempDir.h"

namespace {

// A file that is there but not read is noted once, under its expanded name, and told once; a
// file read whole or missing is never noted.
TEST(SettingsFileReport, NotesEachUnreadFileOnceInTheOrderMet) {
  platform::TempDir dir;
  clearVariables();
  setVariable("QUORVEL_SETUP", dir.path().c_str());
  std::filesystem::create_directories(dir.file("trovsol.cfg"));   // no regular file
  std::ofstream(dir.file("dxflinetypes.def")) << "[1]\ndefault=Continuous\n";

  SettingsFileReport report;
  const auto noteLoad = [&report](const char* fileName) {
    QVConfig settings(true);
    settings.loadFile(fileName);
    report.note(settings);
  };
  noteLoad(kLauncherSettingsFileName);
  noteLoad(kLineTypeDefinitionsFileName);   // read whole
  noteLoad(kColourDefinitionsFileName);     // missing
  noteLoad(kLauncherSettingsFileName);      // noted already
  std::vector<SettingsFileReport::Unread> untold = report.takeUntold();
  ASSERT_EQ(untold.size(), 1u);
  EXPECT_EQ(std::string(untold[0].path.data()), dir.file("trovsol.cfg"));
  EXPECT_EQ(untold[0].problem, ConfigFileProblem::NotAFile);
  EXPECT_TRUE(report.takeUntold().empty());
  noteLoad(kLauncherSettingsFileName);      // told already
  EXPECT_TRUE(report.takeUntold().empty());
  clearVariables();
}

}  // namespace
