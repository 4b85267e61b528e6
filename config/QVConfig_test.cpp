/*
 * Tests for QVConfig, which models a settings file of [block] headers and key=value lines. They
 * cover loading from files and streams with their result codes, case-insensitive lookup, settings
 * registered by number, cursor-style typed access and saving. Saves are checked byte for byte:
 * untouched lines, comments and duplicates keep their text, edited items rewrite every occurrence,
 * new blocks are appended after blank lines, and items that would not read back are left out with
 * -1. Files live in a TempDir per test, and fault hooks, a failing stream buffer and unprivileged
 * runs drive the failure paths.
 */
#include "config/QVConfig.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/testing/FailingStreamBuffer.h"
#include "platform/testing/FileText.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/Unprivileged.h"

namespace {

using kxtesting::readFile;
using kxtesting::writeFile;

// The fixtures folder beside this source file.
std::string testData(const char* name) {
  // Keeps everything up to the last '/' of this source file's path, so the fixtures are found
  // beside it whatever the working directory.
  std::string here = __FILE__;
  return here.substr(0, here.find_last_of('/')) + "/testdata/" + name;
}

// Built from data and length so the whole text is kept and gtest can print it.
std::string str(const RWCString& s) { return std::string(s.data(), s.length()); }

// Saves a configuration to a string through its output stream.
std::string savedText(QVConfig& config) {
  std::stringstream out;
  // The stream is reset to null afterwards, so later saves in the same test do not write into this
  // local stream once it is gone.
  config.setOutputStream(&out);
  EXPECT_EQ(config.save(), 0);
  config.setOutputStream(nullptr);
  return out.str();
}

// Counts the change notifications a configuration sends.
class ChangeCounter : public ReferingObject {
 public:
  void receiveNotification(const NotificationEvent& event, void*) override {
    // The dynamic_cast filters out other event kinds; only config-changed events are counted.
    if (dynamic_cast<const NotificationEventConfigChanged*>(&event)) ++changes;
  }
  int changes = 0;
};

TEST(QVConfig, LoadCodes) {
  platform::TempDir dir;
  QVConfig config(true);
  // The codes: -1 for an empty name, 0 for a missing file that gives nothing to read, 1 for a file
  // read. Lookups below ignore case because the constructor was given true.
  EXPECT_EQ(config.loadFile(""), -1);
  EXPECT_EQ(config.loadFile(dir.file("missing.cfg").c_str()), 0);
  writeFile(dir.file("a.cfg"), "[A]\nk=v\n");
  EXPECT_EQ(config.loadFile(dir.file("a.cfg").c_str()), 1);
  EXPECT_EQ(config.findItem("K", "a")->value().asText(), "v");
  QVConfig fromName(RWCString(dir.file("a.cfg").c_str()), true);
  EXPECT_TRUE(fromName.hasItem("k", "A"));
}

// Each load tells why it read its file not whole, until the next load.
TEST(QVConfig, ReadProblemFollowsEachLoad) {
  platform::TempDir dir;
  writeFile(dir.file("a.cfg"), "[A]\nk=v\n");
  std::string huge = "[A]\nk=v\n";
  // resize pads with '\n' to one byte over the limit, so the file fails only on its size.
  huge.resize(kMaxConfigFileBytes + 1, '\n');
  writeFile(dir.file("huge.cfg"), huge);
  QVConfig config(true);
  EXPECT_EQ(config.readProblem(), ConfigFileProblem::None);
  // A too-large file yields -2 and kReadPartly, yet no item from it is kept.
  EXPECT_EQ(config.loadFile(dir.file("huge.cfg").c_str()), -2);
  EXPECT_EQ(config.readProblem(), ConfigFileProblem::TooLarge);
  EXPECT_EQ(config.lastRead(), QVConfig::kReadPartly);
  EXPECT_FALSE(config.hasItem("k", "A"));
  // A folder path gives 0 with NotAFile and kReadUnopened, while a missing file gives 0 with
  // Missing and kReadNothing. An empty name returns -1 and resets the problem to None.
  EXPECT_EQ(config.loadFile(dir.path().c_str()), 0);
  EXPECT_EQ(config.readProblem(), ConfigFileProblem::NotAFile);
  EXPECT_EQ(config.lastRead(), QVConfig::kReadUnopened);
  EXPECT_EQ(config.loadFile(dir.file("missing.cfg").c_str()), 0);
  EXPECT_EQ(config.readProblem(), ConfigFileProblem::Missing);
  EXPECT_EQ(config.lastRead(), QVConfig::kReadNothing);
  EXPECT_EQ(config.loadFile(dir.file("a.cfg").c_str()), 1);
  EXPECT_EQ(config.readProblem(), ConfigFileProblem::None);
  EXPECT_EQ(config.loadFile(""), -1);
  EXPECT_EQ(config.readProblem(), ConfigFileProblem::None);
}

TEST(QVConfig, FileWithoutHeadersGoesToDefaultAndNewBlocksAreAppended) {
  std::istringstream in("a=1\n; note\nb = 2\n");
  // Lines before any header go into the block "<default>"; the comment line and the spacing around
  // '=' are kept as they were read.
  QVConfig config(&in, nullptr, true);
  ASSERT_EQ(config.blockNames().count(), 1u);
  EXPECT_EQ(config.blockNames()[0], "<default>");
  EXPECT_EQ(config.findItem("b", "<default>")->value().asText(), "2");
  config.valueOrDefault("k", "New", "x");
  // The file's final line break gave an empty last line; the new header adds one more.
  EXPECT_EQ(savedText(config), "a=1\n; note\nb = 2\n\n\n[New]\nk=x\n");
  // valueOrDefault with no default text still marks the item set, so its line is rewritten as
  // "b=2" without the blanks around '='.
  config.valueOrDefault("b", "<default>");  // marks the item set: its line is rewritten
  EXPECT_EQ(savedText(config), "a=1\n; note\nb=2\n\n\n[New]\nk=x\n");
}

TEST(QVConfig, RepeatedKeyKeepsLastValueAndWritesItEverywhere) {
  // The model keeps one item per key with the last value read. The save then writes that value at
  // every occurrence, so reading the file back gives the same value from any line.
  std::istringstream in("[A]\nk=1\nx=0\nk=2\n");
  QVConfig config(&in, nullptr, true);
  EXPECT_EQ(config.findItem("k", "A")->value().asText(), "2");
  EXPECT_EQ(savedText(config), "[A]\nk=2\nx=0\nk=2\n");
}

TEST(QVConfig, EditOfDuplicateKeyOrBlockSurvivesTheNextLoad) {
  platform::TempDir dir;
  const std::string path = dir.file("d.cfg");
  // [a] matches [A] when case is ignored, so all three k lines belong to one item and each is
  // rewritten "k=edited".
  writeFile(path, "[A]\nk=1\nk=2\n[B]\n[a]\nk=3\nj=1\n");
  {
    QVConfig config(RWCString(path.c_str()), true);
    config.valueOrDefault("k", "A").setText("edited");
    ASSERT_EQ(config.save(), 0);
  }
  QVConfig again(RWCString(path.c_str()), true);
  EXPECT_EQ(again.findItem("k", "A")->value().asText(), "edited");
  EXPECT_EQ(readFile(path), "[A]\nk=edited\nk=edited\n[B]\n[a]\nk=edited\nj=1\n");

  // Removing a key or a block takes every occurrence, so no duplicate brings it back.
  again.removeItem("k", "a");
  ASSERT_EQ(again.save(), 0);
  QVConfig third(RWCString(path.c_str()), true);
  EXPECT_FALSE(third.hasItem("k", "A"));
  // [A] and [a] are one block here, so removing it takes both headers and their remaining lines,
  // leaving only [B].
  third.removeBlock("A");
  ASSERT_EQ(third.save(), 0);
  EXPECT_EQ(readFile(path), "[B]\n");
}

TEST(QVConfig, NamesIgnoreCaseWhenAsked) {
  std::istringstream in("[layer]\nSolidHeavy=L1\n[LAYER]\nhidden=L2\n");
  QVConfig config(&in, nullptr, true);
  EXPECT_EQ(config.blockNames().count(), 1u);
  // The [layer] and [LAYER] headers merged into a single block, so keys from both are found under
  // any spelling of its name.
  EXPECT_EQ(config.valueOrDefault("SOLIDHEAVY", "Layer").asText(), "L1");
  EXPECT_EQ(config.valueOrDefault("Hidden", "layer").asText(), "L2");
  // Trailing blanks and a tab on the key are ignored by the lookup.
  EXPECT_TRUE(config.hasItem("solidheavy \t", "LaYeR"));

  // The same kind of file read with false keeps Key and key as two items and [layer] and [LAYER]
  // as two blocks.
  std::istringstream exact("[layer]\nKey=1\nkey=2\n[LAYER]\n");
  QVConfig caseSensitive(&exact, nullptr, false);
  EXPECT_EQ(caseSensitive.blockNames().count(), 2u);
  EXPECT_EQ(caseSensitive.findItem("Key", "layer")->value().asText(), "1");
  EXPECT_EQ(caseSensitive.findItem("key", "layer")->value().asText(), "2");
  EXPECT_EQ(caseSensitive.findItem("KEY", "layer"), nullptr);
  EXPECT_EQ(caseSensitive.findItem("Key", "Layer"), nullptr);
  caseSensitive.setSortedLookupOnly(true);
  EXPECT_NE(caseSensitive.findItem("key", "layer"), nullptr);  // the equal range is searched
  EXPECT_EQ(caseSensitive.findItem("key  ", "layer"), nullptr);  // no linear fallback
  caseSensitive.setSortedLookupOnly(false);
  EXPECT_NE(caseSensitive.findItem("key  ", "layer"), nullptr);
}

TEST(QVConfig, RegistersSettingsAgainstAFileWithValues) {
  platform::TempDir dir;
  const std::string path = dir.file("plinth.cfg");
  writeFile(path, "; user\n[options]\ninchallowed = 0\n");
  QVConfig config(RWCString(path.c_str()), true);
  // Registration returns 1 and matches the file's "inchallowed" although the case differs. The
  // file's value "0" wins over the default "1".
  EXPECT_EQ(config.registerSetting(1, "InchAllowed", "Options", "1"), 1);
  EXPECT_EQ(config.registerSetting(2, "AcadLin", "Options", "acad.lin"), 1);
  EXPECT_EQ(config.valueById(1).asText(), "0");         // the file's value is kept
  EXPECT_EQ(config.valueById(2).asText(), "acad.lin");  // a missing one takes its default
  EXPECT_TRUE(config.valueById(1).isSet());
  ASSERT_EQ(config.save(), 0);
  // The registered item is marked set, so its line is rewritten without blanks. The missing item
  // is appended at the end of its block, spelled as registered.
  EXPECT_EQ(readFile(path), "; user\n[options]\ninchallowed=0\nAcadLin=acad.lin\n");
}

TEST(QVConfig, RegistersSettingsWithoutAFile) {
  // The all-null row ends the table, and the ids are the row positions 0 to 2; the null default of
  // Cosm gives an empty text.
  static const QVConfigSetting table[] = {
      {"InchAllowed", "Options", "1"},
      {"SolidHeavy", "Layer", "0"},
      {"Cosm", "Layer", nullptr},
      {nullptr, nullptr, nullptr},
  };
  platform::TempDir dir;
  QVConfig config(true);
  EXPECT_EQ(config.loadFile(dir.file("none.cfg").c_str()), 0);
  EXPECT_EQ(config.registerSettings(table), 1);
  EXPECT_EQ(config.valueById(0).asText(), "1");
  EXPECT_EQ(config.valueById(1).asText(), "0");
  EXPECT_EQ(config.valueById(2).asText(), "");
  EXPECT_FALSE(config.isRegistered(3));
  // An id never registered gives an empty value whose flag is not set.
  EXPECT_EQ(config.valueById(3).asText(), "");
  EXPECT_FALSE(config.valueById(3).isSet());

  // Registering again: the key stays, the default fills only an empty value.
  config.registerSetting(2, "Other", "Else", "cosm");
  // Registering id 2 again keeps the key Cosm in Layer; the new default "cosm" fills its empty
  // value.
  EXPECT_EQ(config.valueById(2).asText(), "cosm");
  config.registerSetting(1, "x", "y", "L");
  // Id 1 already holds "0", so the value stays, but the default text of SolidHeavy becomes "L". No
  // block "y" is created.
  EXPECT_EQ(config.valueById(1).asText(), "0");
  EXPECT_EQ(config.findItem("SolidHeavy", "Layer")->defaultText(), "L");
  EXPECT_FALSE(config.hasBlock("y"));

  ASSERT_EQ(config.save(), 0);
  // The file was missing, so each new block is appended after blank lines, even the first one.
  EXPECT_EQ(readFile(dir.file("none.cfg")),
            "\n[Options]\nInchAllowed=1\n\n\n[Layer]\nSolidHeavy=0\nCosm=cosm\n");

  // The id range is inclusive: 0 to 2 gives three values. setValuesById then writes consecutive
  // ids from 1, one per vector element.
  RWTValOrderedVector<RWCString> values = config.valuesById(0, 2);
  ASSERT_EQ(values.count(), 3u);
  EXPECT_EQ(values[2], "cosm");
  RWTValOrderedVector<RWCString> edits;
  edits.append("a");
  edits.append("b");
  config.setValuesById(1, edits);
  EXPECT_EQ(config.valueById(2).asText(), "b");
}

TEST(QVConfig, ReloadKeepsRegisteredSettingsAndNotifies) {
  platform::TempDir dir;
  const std::string path = dir.file("r.cfg");
  writeFile(path, "[Options]\nInchAllowed=0\n");
  QVConfig config(RWCString(path.c_str()), true);
  config.registerSetting(1, "InchAllowed", "Options", "1");
  config.registerSetting(2, "AcadLin", "Options", "acad.lin");
  ChangeCounter counter;
  config.addReceiver(&counter);
  writeFile(path, "[Options]\nInchAllowed=yes\n");
  // Reload returns 1, sends exactly one change notification and keeps the registrations. The
  // values come from the new file, and AcadLin, absent there, keeps its default.
  EXPECT_EQ(config.reload(), 1);
  EXPECT_EQ(counter.changes, 1);
  EXPECT_TRUE(config.isRegistered(2));
  EXPECT_EQ(config.valueById(1).asText(), "yes");
  EXPECT_EQ(config.valueById(2).asText(), "acad.lin");

  std::remove(path.c_str());
  // With the file gone, reload returns -1 and sends no notification, and the registered values
  // fall back to their defaults.
  EXPECT_EQ(config.reload(), -1);
  EXPECT_EQ(counter.changes, 1);
  EXPECT_EQ(config.valueById(1).asText(), "1");  // defaults again, still registered

  QVConfig nowhere(true);
  EXPECT_EQ(nowhere.reload(), -1);
}

TEST(QVConfig, SaveCodes) {
  QVConfig config(true);
  config.valueOrDefault("k", "A", "v");
  // With neither a file name nor an output stream there is no target, so save returns -1.
  EXPECT_EQ(config.save(), -1);  // neither file nor stream

  platform::TempDir dir;
  config.setFileName((dir.path() + "/no/folder/x.cfg").c_str());
  // A path inside a folder that does not exist cannot be written, so save returns -1 again.
  EXPECT_EQ(config.save(), -1);
  config.setFileName(dir.file("x.cfg").c_str());
  EXPECT_EQ(config.save(), 0);
  EXPECT_EQ(readFile(dir.file("x.cfg")), "\n[A]\nk=v\n");
}

// The fault hook makes only the rename step of the file replacement fail.
bool failRename(platform::ReplaceStep step) { return step == platform::ReplaceStep::Rename; }

TEST(QVConfig, InterruptedSaveReportsFailureAndKeepsTheFile) {
  platform::TempDir dir;
  const std::string path = dir.file("x.cfg");
  writeFile(path, "[A]\nk=1\n");
  QVConfig config(RWCString(path.c_str()), true);
  config.valueOrDefault("k", "A").setText("2");
  platform::ReplaceFaultHook previous = platform::setReplaceFaultHook(failRename);
  const int r = config.save();
  // The previous hook is restored right after the save, so later saves run the normal replacement.
  platform::setReplaceFaultHook(previous);
  EXPECT_EQ(r, -1);
  // The save error names the file path; the file keeps its old bytes, and the pending edit is kept
  // for the next save.
  EXPECT_NE(std::string(config.saveError().data()).find(path), std::string::npos)
      << config.saveError().data();
  EXPECT_EQ(readFile(path), "[A]\nk=1\n");
  EXPECT_EQ(config.save(), 0);  // the edit is still there for the next try
  EXPECT_TRUE(config.saveError().isEmpty());
  EXPECT_EQ(readFile(path), "[A]\nk=2\n");
}

// An item or block that cannot be written is left out of the save, which reports -1; every other
// change is written all the same.
TEST(QVConfig, UnwritableItemIsLeftOutAndTheRestIsSaved) {
  // Each case adds one item that cannot read back as itself: a key holding '=', a key starting
  // with ';', a block name holding ']', a line "[q=v]" that would read as a header, and a key with
  // a leading blank that reading would drop. The separate edit k=2 is written every time.
  platform::TempDir dir;
  const std::string path = dir.file("x.cfg");
  struct Case {
    const char* block;
    const char* key;
    const char* value;
  };
  const Case cases[] = {
      {"A", "a=b", "v"}, {"A", ";k", "v"}, {"B]", "k", "v"}, {"A", "[q", "v]"}, {"A", " k", "v"},
  };
  for (const Case& c : cases) {
    // The file is rewritten and a fresh configuration loaded for each case, so no case sees the
    // edits of another.
    writeFile(path, "[A]\nk=1\n");
    QVConfig config(RWCString(path.c_str()), true);
    config.valueOrDefault("k", "A").setText("2");
    config.valueOrDefault(c.key, c.block).setText(c.value);
    EXPECT_EQ(config.save(), -1) << c.key;
    EXPECT_FALSE(config.saveError().isEmpty());
    EXPECT_EQ(readFile(path), "[A]\nk=2\n") << c.key;
  }
}

// Alternatives commented out on indented lines are items of the key "; Hidden" (the comment test
// looks at column 0 only). A save cannot rewrite them without turning them into comments or
// other items: it keeps them, as the file reads back the model's value from the last of them
// already, writes the edit and succeeds.
TEST(QVConfig, KeyOfIndentedCommentLinesIsKeptAndTheEditSaved) {
  platform::TempDir dir;
  const std::string path = dir.file("plinth.cfg");
  const std::string file =
      "[Layer]\nSolidHeavy=KONTUR\nHidden=VERDECKT\n  ; Hidden=UNSICHTBAR\n  ; Hidden=VERDECKT2\n";
  writeFile(path, file);
  {
    QVConfig config(RWCString(path.c_str()), true);
    // The indented "; Hidden" lines are kept byte for byte, so an unedited save reproduces the
    // file exactly.
    EXPECT_EQ(config.save(), 0) << config.saveError().data();
    EXPECT_EQ(config.saveProblem(), QVConfig::kSaveDone);
    EXPECT_EQ(readFile(path), file);
    config.valueOrDefault("Hidden", "Layer").setText("NEU");
    EXPECT_EQ(config.save(), 0) << config.saveError().data();
    EXPECT_EQ(readFile(path), "[Layer]\nSolidHeavy=KONTUR\nHidden=NEU\n  ; Hidden=UNSICHTBAR\n"
                              "  ; Hidden=VERDECKT2\n");
  }
  // A value the program gives that key cannot be written: that is said, the rest is saved.
  QVConfig config(RWCString(path.c_str()), true);
  // Reading kept the value of the last indented line, VERDECKT2, for the key "; Hidden".
  EXPECT_EQ(config.valueOrDefault("; Hidden", "Layer").asText(), "VERDECKT2");
  config.valueOrDefault("; Hidden", "Layer").setText("X");
  config.valueOrDefault("SolidHeavy", "Layer").setText("K2");
  // The value of "; Hidden" is left out and reported as kSaveLeftOut, while the SolidHeavy edit is
  // written; the indented lines themselves are unchanged.
  EXPECT_EQ(config.save(), -1);
  EXPECT_EQ(config.saveProblem(), QVConfig::kSaveLeftOut);
  EXPECT_EQ(readFile(path), "[Layer]\nSolidHeavy=K2\nHidden=NEU\n  ; Hidden=UNSICHTBAR\n"
                            "  ; Hidden=VERDECKT2\n");
}

// Each way a save fails has its own cause.
TEST(QVConfig, SaveProblemNamesTheCause) {
  platform::TempDir dir;
  const std::string path = dir.file("x.cfg");
  writeFile(path, "[A]\nk=1\n");
  {
    QVConfig config(true);
    EXPECT_EQ(config.save(), -1);
    EXPECT_EQ(config.saveProblem(), QVConfig::kSaveNoTarget);
    config.setFileName(path.c_str());
    EXPECT_EQ(config.save(), 0);
    EXPECT_EQ(config.saveProblem(), QVConfig::kSaveDone);
    // A key starting with ';' written at column 0 would read back as a comment, so this item is
    // left out of the save.
    config.valueOrDefault(";k", "A").setText("2");   // ";k=2" would read back as a comment
    EXPECT_EQ(config.save(), -1);
    EXPECT_EQ(config.saveProblem(), QVConfig::kSaveLeftOut);
    platform::ReplaceFaultHook previous = platform::setReplaceFaultHook(failRename);
    EXPECT_EQ(config.save(), -1);
    platform::setReplaceFaultHook(previous);
    EXPECT_EQ(config.saveProblem(), QVConfig::kSaveNotWritten);
  }
  for (bool partly : {true, false}) {
    QVConfig config(true);
    // The buffer gives this text and then fails the read, so loadStream returns -2 and the model
    // holds only part of the file.
    platform::FailingStreamBuffer buffer("[A]\nk=1\n[B");
    std::istream in(&buffer);
    if (partly)
      EXPECT_EQ(config.loadStream(in), -2);
    else
      ASSERT_EQ(config.loadFile(dir.path().c_str()), 0);   // a folder is there, but no file
    config.setFileName(path.c_str());
    EXPECT_EQ(config.save(), -1);
    // Saving over the file is refused after either load: kSavePartlyRead when the stream broke
    // off, kSaveNotRead when the path was a folder.
    EXPECT_EQ(config.saveProblem(), partly ? QVConfig::kSavePartlyRead : QVConfig::kSaveNotRead);
  }
}

// A block name with a blank or tab first would be written as a header that reads back as another
// name, so the block would be appended again at every save: it is refused, and saving the same
// model again leaves the file as it was.
TEST(QVConfig, BlockNameThatWouldNotReadBackIsNeverAppended) {
  platform::TempDir dir;
  const std::string path = dir.file("x.cfg");
  writeFile(path, "[X]\na=1\n");
  QVConfig config(RWCString(path.c_str()), true);
  config.valueOrDefault("k", " Lead").setText("1");
  config.valueOrDefault("a", "X").setText("2");
  // Each of the three saves is refused because of the " Lead" block, yet the edit to a is written
  // and the file never grows.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(config.save(), -1);
    EXPECT_EQ(readFile(path), "[X]\na=2\n") << "save " << i;
  }
}

// Random names, keys and values from the characters that decide how a line reads: each item a
// save accepts reads back from the saved text as itself (its value without the blanks and tabs
// at its ends); one that would not must make the save fail. Saving again, from the same model or
// from the text read back, changes no byte.
TEST(QVConfig, RandomItemsReadBackOrAreRefusedAndResavingChangesNothing) {
  // A fixed seed makes every run draw the same rounds. The alphabet holds blanks, tabs, brackets,
  // '=', comment marks, CR and LF, and the letters a, B and x.
  std::mt19937 random(20261213);
  const std::string alphabet = " \t[]=;#*!<>aBx\r\n";
  // A piece has between 0 and `most` random characters.
  auto piece = [&](std::size_t most) {
    std::string text;
    for (std::size_t n = random() % (most + 1); n > 0; --n)
      text += alphabet[random() % alphabet.size()];
    return text;
  };
  auto rw = [](const std::string& s) { return RWCString(s.data(), s.size()); };
  // Strips blanks and tabs from both ends, the way a value reads back from its line.
  auto trimmed = [](std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    std::size_t a = 0;
    while (a < s.size() && (s[a] == ' ' || s[a] == '\t')) ++a;
    return s.substr(a);
  };
  // The bases are an empty file, a header-less line, and a file with indented comment keys, a
  // blank-padded block name and a repeated block.
  const char* const bases[] = {"", "a=1\n", "[X]\nk=1\n  ; k=2\n  ; k=5\n\n[ Y ]\nj=3\n[X]\nk=4\n"};
  int refusedSaves = 0, acceptedNames = 0;
  for (int round = 0; round < 400; ++round) {
    std::stringstream in(bases[round % 3]);
    QVConfig config(&in, nullptr, true);
    // Digits do not occur in the pieces, so each block and key differs from every other.
    struct Set {
      std::string block, key;
    };
    std::vector<Set> sets;
    // One to five items are added per round, and the "b<n>|" and "k<n>|" parts keep their names
    // distinct.
    for (int i = random() % 5; i >= 0; --i) {
      const std::string n = std::to_string(sets.size());
      Set set{piece(3) + "b" + n + "|" + piece(2), piece(3) + "k" + n + "|" + piece(2)};
      config.valueOrDefault(rw(set.key), rw(set.block)).setText(rw(piece(6)));
      sets.push_back(set);
    }
    std::stringstream first;
    config.setOutputStream(&first);
    const int saved = config.save();
    ASSERT_TRUE(saved == 0 || saved == -1);
    std::stringstream back(first.str());
    QVConfig read(&back, nullptr, true);
    bool all = true;
    // Each item must be found in the model read back and hold the saving model's value, trimmed; a
    // missing or different item means the save must have reported -1.
    for (const Set& set : sets) {
      const QVConfigItem* item = read.findItem(rw(set.key), rw(set.block));
      const RWCString wanted = config.findItem(rw(set.key), rw(set.block))->value().asText();
      const bool same = item && str(item->value().asText()) == trimmed(str(wanted));
      all = all && same;
      acceptedNames += same;
    }
    if (!all) {
      EXPECT_EQ(saved, -1) << "round " << round << ":\n" << first.str();
      ++refusedSaves;
    }
    // The same model saved again, and the text read back saved, are the first text.
    std::stringstream second, again;
    config.setOutputStream(&second);
    // A second save of the same model must give the same result code and the same bytes.
    EXPECT_EQ(config.save(), saved);
    EXPECT_EQ(second.str(), first.str()) << "round " << round;
    read.setOutputStream(&again);
    // The model read back from the saved text must save without error and reproduce that text.
    EXPECT_EQ(read.save(), 0) << read.saveError().data();
    EXPECT_EQ(again.str(), first.str()) << "round " << round;
  }
  // Both outcomes were met often.
  EXPECT_GT(refusedSaves, 40);
  // The lower bounds check that the random data reached both the refused path and the accepted
  // path many times.
  EXPECT_GT(acceptedNames, 200);
}

TEST(QVConfig, KeyStartingWithABracketLoadsChangesAndSaves) {
  platform::TempDir dir;
  const std::string path = dir.file("x.cfg");
  writeFile(path, "[A]\n[x=1\nk=1\n");
  QVConfig config(RWCString(path.c_str()), true);
  // A key starting with '[' loads as an item, because its line does not end in ']' and so does not
  // read as a header.
  ASSERT_TRUE(config.hasItem("[x", "A"));
  config.valueOrDefault("[x", "A").setText("2");
  config.valueOrDefault("k", "A").setText("3");
  EXPECT_EQ(config.save(), 0);
  EXPECT_EQ(readFile(path), "[A]\n[x=2\nk=3\n");
  // A value that would turn the line into a header is refused when it is set.
  config.selectBlock("A");
  // Setting "3]" would turn the line into "[x=3]", a header, so the setter refuses it and the
  // value stays "2".
  EXPECT_EQ(config.setKeyText("[x", "3]"), kConfigUnwritable);
  EXPECT_EQ(config.valueOrDefault("[x", "A").asText(), "2");
}

TEST(QVConfig, SettersRefuseLineBreaks) {
  platform::TempDir dir;
  const std::string path = dir.file("x.cfg");
  writeFile(path, "[A]\nk=1\nj=1\n");
  QVConfig config(RWCString(path.c_str()), true);
  EXPECT_FALSE(config.valueOrDefault("k", "A").setText("a\rb"));
  EXPECT_FALSE(config.valueOrDefault("k", "A").setText(RWCString("a\nb")));
  EXPECT_FALSE(config.valueOrDefault("k", "A").append("\n"));
  // Every refused setter left the value as it was loaded.
  EXPECT_EQ(config.valueOrDefault("k", "A").asText(), "1");
  config.selectBlock("A");
  EXPECT_EQ(config.setKeyText("j", "x\ny"), kConfigUnwritable);
  EXPECT_EQ(config.setKeyText("j\n", "x"), kConfigUnwritable);
  EXPECT_EQ(config.setKeyText("j", "2"), 1);
  EXPECT_EQ(config.appendText("3\r"), kConfigUnwritable);
  // After setKeyText "2", appendInt adds ",4", so the saved line is "j=2,4"; the refused
  // appendText "3\r" added nothing.
  EXPECT_EQ(config.appendInt(4), 1);
  EXPECT_EQ(config.save(), 0);
  EXPECT_EQ(readFile(path), "[A]\nk=1\nj=2,4\n");
}

TEST(QVConfig, FailedReadIsNeverSavedOverTheFile) {
  platform::TempDir dir;
  const std::string path = dir.file("keep.cfg");
  const std::string whole = "[A]\nk=1\n[B]\nj=2\n";
  writeFile(path, whole);

  platform::FailingStreamBuffer buffer("[A]\nk=1\n[B");
  std::istream in(&buffer);
  QVConfig config(true);
  // The failed stream left the model with only part of a file; the whole file on disk holds a [B]
  // block the model never saw.
  EXPECT_EQ(config.loadStream(in), -2);
  config.setFileName(path.c_str());
  config.valueOrDefault("k", "A").setText("2");
  // A plain save is refused, so the file's [B] block cannot be lost.
  EXPECT_EQ(config.save(), -1);
  EXPECT_EQ(readFile(path), whole);

  // saveMerged reads the file whole again and may then save.
  EXPECT_EQ(config.saveMerged(), 1);
  EXPECT_EQ(readFile(path), "[A]\nk=2\n[B]\nj=2\n");
}

// A file that is there but cannot be opened (its mode, a loop of links) or may not be written is
// never replaced: every save fails, and the file keeps its bytes and its mode; a missing file is
// created. Run as a user the modes apply to.
TEST(QVConfig, AFileItsUserCannotReadOrWriteIsNeverReplaced) {
  namespace fs = std::filesystem;
  const std::string whole = "; mine\n[A]\nk=1\n[B]\nj=2\n";
  enum Kind { kMode000, kMode444, kLoop, kMissing };
  struct Case {
    Kind kind;
    const char* expected;   // <F> stands for the file
  } const cases[] = {
      {kMode000, "load 0 save -1 merged -2 lines -2: the file could not be read, so it is not "
                 "written over"},
      {kMode444, "load 1 save -1 merged -2 lines -2: replace <F>: Permission denied"},
      {kLoop, "load 0 save -1 merged -2 lines -2: the file could not be read, so it is not "
              "written over"},
      {kMissing, "load 0 save 0 merged 1 lines 1: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    platform::TempDir dir;
    // The folder is opened to everyone, so the unprivileged user can create and replace files in
    // it.
    fs::permissions(dir.path(), fs::perms::all);
    const std::string path = dir.file("plinth.cfg");
    if (c.kind == kLoop) {
      // A link named plinth.cfg pointing at "plinth.cfg" resolves to itself, so opening it fails.
      fs::create_symlink("plinth.cfg", path);
    } else if (c.kind != kMissing) {
      writeFile(path, whole);
      fs::permissions(path, c.kind == kMode000 ? fs::perms::none
                                               : fs::perms::owner_read | fs::perms::group_read |
                                                     fs::perms::others_read);
    }
    // The lambda runs as a user the modes apply to and reports all four result codes and the save
    // error as one string.
    const platform::UnprivilegedRun run = platform::runUnprivileged(dir.path(), [&] {
      QVConfig config(true);
      const int load = config.loadFile(path.c_str());
      config.valueOrDefault("k", "A").setText("2");
      const int save = config.save();
      const std::string why = str(config.saveError());
      const int merged = config.saveMerged();
      const int lines = saveConfigLines(config.lines(), path.c_str());
      return "load " + std::to_string(load) + " save " + std::to_string(save) + " merged " +
             std::to_string(merged) + " lines " + std::to_string(lines) + ": " + why;
    });
    // When no unprivileged run is possible, run.skipped says why and the case is skipped.
    if (!run.ran) GTEST_SKIP() << run.skipped;
    std::string expected = c.expected;
    if (const std::size_t at = expected.find("<F>"); at != std::string::npos)
      expected.replace(at, 3, path);
    EXPECT_EQ(run.result, expected);
    if (c.kind == kLoop) {
      EXPECT_TRUE(fs::is_symlink(path));
      EXPECT_EQ(fs::read_symlink(path), "plinth.cfg");
    } else if (c.kind == kMissing) {
      EXPECT_EQ(readFile(path), "\n[A]\nk=2\n");
    } else {
      // The unreadable and read-only files keep their modes, which shows they were not replaced.
      EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
                c.kind == kMode000 ? fs::perms::none
                                   : fs::perms::owner_read | fs::perms::group_read |
                                         fs::perms::others_read);
      // Read permission is added back only so this process can compare the bytes.
      fs::permissions(path, fs::perms::owner_read, fs::perm_options::add);
      EXPECT_EQ(readFile(path), whole);
    }
  }
}

TEST(QVConfig, SaveToTheStreamItWasReadFromOverwrites) {
  std::stringstream io("; comment\n[A]\nk=long value here\nlast=1\n");
  // The same stringstream is given for reading and writing, so save writes over what was read.
  QVConfig config(&io, &io, true);
  config.valueOrDefault("k", "A").setText("x");
  ASSERT_EQ(config.save(), 0);
  // The shorter value leaves nothing of the old "long value here" behind.
  EXPECT_EQ(io.str(), "; comment\n[A]\nk=x\nlast=1\n");
  ASSERT_EQ(config.save(), 0);  // and again, after the write moved the position
  EXPECT_EQ(io.str(), "; comment\n[A]\nk=x\nlast=1\n");
}

TEST(QVConfig, SaveMergedKeepsLinesChangedByOthers) {
  platform::TempDir dir;
  const std::string path = dir.file("m.cfg");
  writeFile(path, "[A]\nk=1\n");
  QVConfig config(RWCString(path.c_str()), true);
  config.valueOrDefault("k", "A").setText("mine");
  writeFile(path, "; added by someone\n[A]\nk=1\n[Other]\no=1\n");
  // saveMerged rereads the file another writer changed, keeps that writer's comment and [Other]
  // block, and applies only the edit of k.
  EXPECT_EQ(config.saveMerged(), 1);
  EXPECT_EQ(readFile(path), "; added by someone\n[A]\nk=mine\n[Other]\no=1\n");

  std::stringstream io("[A]\nk=1\n");
  QVConfig streamed(&io, &io, true);
  streamed.valueOrDefault("j", "A").setText("2");
  EXPECT_EQ(streamed.saveMerged(), 1);
  // For a stream, the new item j is merged at the end of block A.
  EXPECT_EQ(io.str(), "[A]\nk=1\nj=2\n");
}

TEST(QVConfig, BlocksAddRemoveRename) {
  std::istringstream in("[A]\na=1\n[B]\nb=1\n");
  QVConfig config(&in, nullptr, true);
  ChangeCounter counter;
  config.addReceiver(&counter);
  // N is placed where A stood, as the saved text below shows once A is removed.
  EXPECT_EQ(config.addBlock("N", "A"), 1);
  // Adding "n" returns 0, because block names ignore case and N already exists.
  EXPECT_EQ(config.addBlock("n"), 0);
  EXPECT_EQ(config.addBlock("E"), 1);
  EXPECT_EQ(config.renameBlock("B", "C"), 1);
  // "a" matches the existing block A when case is ignored, so this rename is refused with -1.
  EXPECT_EQ(config.renameBlock("C", "a"), -1);  // would merge two blocks
  EXPECT_EQ(config.renameBlock("missing", "x"), 0);
  EXPECT_EQ(config.removeBlock("A"), 1);
  EXPECT_EQ(config.removeBlock("A"), 0);
  // Only one change notification is counted across all these calls.
  EXPECT_EQ(counter.changes, 1);
  EXPECT_EQ(savedText(config), "[N]\n\n[C]\nb=1\n\n\n[E]\n");
  RWTValOrderedVector<RWCString> names = config.blockNames();
  ASSERT_EQ(names.count(), 3u);
  EXPECT_EQ(names[0], "C");  // model order: blocks as met, then as created
  EXPECT_EQ(config.blockKeys("c").count(), 1u);
}

TEST(QVConfig, ValueOrDefaultOnMissingBlockCreatesBoth) {
  std::stringstream io("[A]\na=1\n");
  QVConfig config(&io, &io, true);
  // Both the block Z and the item k are created, holding the default.
  EXPECT_EQ(config.valueOrDefault("k", "Z", "dflt").asText(), "dflt");
  // The item already exists, so a null default leaves "dflt" in place.
  EXPECT_EQ(config.valueOrDefault("k", "Z", nullptr).asText(), "dflt");
  ASSERT_EQ(config.save(), 0);
  // The new block is appended after two blank lines, because the stream's text ended with a line
  // break.
  EXPECT_EQ(io.str(), "[A]\na=1\n\n\n[Z]\nk=dflt\n");
}

TEST(QVConfig, RemovingKeysWhileIteratingVisitsEveryKey) {
  std::istringstream in("[A]\nk1=drop\nk2=keep\nk3=drop\nk4=drop\nk5=keep\n");
  QVConfig config(&in, nullptr, true);
  config.selectBlock("A");
  std::string visited;
  RWCString key;
  // Removing the current key while iterating still lets nextKey go on to the following key, so
  // every key is visited once and in order.
  for (bool more = config.firstKey(key); more; more = config.nextKey(key)) {
    visited += str(key) + " ";
    RWCString text;
    config.getText(key, text);
    if (text == "drop") config.removeKey(key);
  }
  EXPECT_EQ(visited, "k1 k2 k3 k4 k5 ");
  RWTValOrderedVector<RWCString> keys = config.blockKeys("A");
  ASSERT_EQ(keys.count(), 2u);
  EXPECT_EQ(keys[0], "k2");
  EXPECT_EQ(keys[1], "k5");
}

TEST(QVConfig, RemovingBlocksWhileIteratingVisitsEveryBlock) {
  std::istringstream in("[A]\n[B]\n[C]\n");
  QVConfig config(&in, nullptr, true);
  std::string visited;
  RWCString name;
  // The same holds for blocks: removing the current one does not make nextBlock skip or repeat a
  // block.
  for (bool more = config.firstBlock(name); more; more = config.nextBlock(name)) {
    visited += str(name);
    if (name != "C") config.removeBlock(name);
  }
  EXPECT_EQ(visited, "ABC");
  EXPECT_EQ(config.blockNames().count(), 1u);
}

// The typed getters read an element as "%lf" does: hexadecimal numbers included.
TEST(QVConfig, TypedGettersReadNumbersAsScanfDoes) {
  std::istringstream in("[N]\nhex=0x1A\nhexfrac=0x1.8p1\nlist=0x10, -0x1p-1,1e2\n");
  QVConfig config(&in, nullptr, true);
  config.selectBlock("N");
  auto scanned = [](const char* text) {
    double d = 0;
    EXPECT_EQ(std::sscanf(text, "%lf", &d), 1) << text;
    return d;
  };
  double d = 0;
  // getDouble reads the first element of the item, so for "list" it gives 0x10, which is 16.
  EXPECT_TRUE(config.getDouble("hex", d));
  EXPECT_EQ(d, 26.0);
  EXPECT_EQ(d, scanned("0x1A"));
  EXPECT_TRUE(config.getDouble("hexfrac", d));
  EXPECT_EQ(d, 3.0);
  EXPECT_EQ(d, scanned("0x1.8p1"));
  EXPECT_TRUE(config.getDouble("list", d));
  EXPECT_EQ(d, 16.0);
  // nextDouble goes on from the element getDouble read; each result equals what sscanf "%lf" makes
  // of that element's text, blank included.
  for (const char* element : {"0x10", " -0x1p-1", "1e2"}) {
    EXPECT_TRUE(config.nextDouble(d)) << element;
    EXPECT_EQ(d, scanned(element)) << element;
  }
}

TEST(QVConfig, CursorTypedAccess) {
  std::istringstream in("[Pen]\nlist=1.5, 2 ,x\nflag=Ja\nnum=42abc\n");
  QVConfig config(&in, nullptr, true);
  EXPECT_TRUE(config.selectBlock("pen"));
  RWCString text;
  config.getText("list", text);
  EXPECT_EQ(text, "1.5, 2 ,x");
  // elementCount counts the ','-separated elements of the item last read by getText.
  EXPECT_EQ(config.elementCount(), 3);
  double d = 0;
  EXPECT_TRUE(config.nextDouble(d));
  EXPECT_DOUBLE_EQ(d, 1.5);
  int i = 0;
  EXPECT_TRUE(config.nextInt(i));
  EXPECT_EQ(i, 2);
  d = 7;
  // "x" holds no number, so nextDouble returns false and leaves d unchanged.
  EXPECT_FALSE(config.nextDouble(d));  // "x"
  EXPECT_EQ(d, 7);
  EXPECT_FALSE(config.nextDouble(d));  // nothing left
  // getDouble starts the cursor over at the first element.
  EXPECT_TRUE(config.getDouble("list", d));
  EXPECT_DOUBLE_EQ(d, 1.5);
  EXPECT_TRUE(config.getInt("num", i));
  EXPECT_EQ(i, 42);
  bool flag = false;
  // getBool returns 1, and "Ja" reads as true.
  EXPECT_EQ(config.getBool("flag", flag), 1);
  EXPECT_TRUE(flag);

  // The plain getters leave an empty, set item behind; the guarded ones create nothing.
  EXPECT_FALSE(config.getIntIfPresent("ghost", i));
  EXPECT_FALSE(config.hasKey("ghost"));
  // getInt on a missing key fails but leaves behind an empty item marked set; getIntIfPresent,
  // called above, created nothing.
  EXPECT_FALSE(config.getInt("ghost", i));
  EXPECT_TRUE(config.hasKey("ghost"));
  EXPECT_TRUE(config.findItem("ghost", "Pen")->value().isSet());
  RWCString element = "unchanged";
  EXPECT_FALSE(config.getElementIfPresent("nope", element));
  EXPECT_EQ(element, "unchanged");
  EXPECT_TRUE(config.getElementIfPresent("list", element));
  EXPECT_EQ(element, "1.5");

  // selectBlock returns false for a missing block yet creates it and selects it.
  EXPECT_FALSE(config.selectBlock("Fresh"));
  EXPECT_TRUE(config.hasBlock("fresh"));
  config.getText("empty", text);
  // An empty text still counts as one element.
  EXPECT_EQ(config.elementCount(), 1);
  config.setKeyText("three", "a,b,c");
  config.getText("three", text);
  EXPECT_EQ(config.elementCount(), 3);
}

TEST(QVConfig, CursorSettersWriteTheItem) {
  QVConfig config(true);
  config.selectBlock("S");
  // setInt replaces the text, and each append adds a ','-separated element; appendDouble writes
  // six decimals.
  config.setInt("i", 5);
  config.appendInt(6);
  config.appendDouble(0.5);
  config.appendText("t");
  EXPECT_EQ(config.findItem("i", "S")->value().asText(), "5,6,0.500000,t");
  config.setDouble("d", 2.25);
  EXPECT_EQ(config.findItem("d", "S")->value().asText(), "2.250000");
  // The cursor's setBool writes "false", unlike QVConfigValue::setBool, which writes "NO".
  config.setBool("b", false);
  EXPECT_EQ(config.findItem("b", "S")->value().asText(), "false");
  config.setFormatted("f", "%s-%03d", "x", 7);
  EXPECT_EQ(config.findItem("f", "S")->value().asText(), "x-007");
  // appendFormatted adds to "f", the key last set.
  config.appendFormatted("%d", 8);
  EXPECT_EQ(config.findItem("f", "S")->value().asText(), "x-007,8");

  // Longer than any fixed buffer.
  const std::string longText(5000, 'q');
  config.setFormatted("long", "%s|%s", longText.c_str(), longText.c_str());
  // Two 5000-character strings and the '|' give 10001 characters.
  EXPECT_EQ(config.findItem("long", "S")->value().asText().length(), 10001u);

  config.removeKey("S", "i");
  EXPECT_FALSE(config.hasItem("i", "S"));
  // A block that does not exist gives 0, and the key d in S is left alone.
  EXPECT_EQ(config.removeKey("NoSuchBlock", "d"), 0);
  EXPECT_TRUE(config.hasItem("d", "S"));
}

// This helper is the same as the one in the value tests, tried in the same name order; the caller
// restores "C".
bool selectCommaLocale() {
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "nl_NL.UTF-8"})
    if (std::setlocale(LC_NUMERIC, name)) return true;
  return false;
}

TEST(QVConfig, FormattedNumbersIgnoreTheLocale) {
  if (!selectCommaLocale()) GTEST_SKIP() << "no locale with a decimal comma on this machine";
  QVConfig config(true);
  config.selectBlock("S");
  // Both the printf-style setter and setDouble write '.' in the comma locale, and getDouble still
  // reads "1.25".
  config.setFormatted("f", "%.2f", 2.5);
  config.setDouble("d", 0.5);
  double d = 0;
  config.setKeyText("r", "1.25");
  const bool read = config.getDouble("r", d);
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(config.findItem("f", "S")->value().asText(), "2.50");
  EXPECT_EQ(config.findItem("d", "S")->value().asText(), "0.500000");
  EXPECT_TRUE(read);
  EXPECT_DOUBLE_EQ(d, 1.25);
}

TEST(QVConfig, NumberedAndRecentValues) {
  QVConfig config(true);
  RWTValOrderedVector<RWCString> list;
  list.append("a");
  list.append("b");
  // The values go to keys File1, File2 and so on; the maximum of 3 pads the vector read back with
  // empty texts.
  config.setNumberedValues("File", "Recent", 3, list);
  RWTValOrderedVector<RWCString> out;
  config.numberedValues("File", "Recent", 3, out);
  ASSERT_EQ(out.count(), 3u);
  EXPECT_EQ(out[1], "b");
  EXPECT_EQ(out[2], "");

  // Pushing a value already in the list moves it to the front instead of adding it twice.
  config.pushRecentValue("File", "Recent", "b", 3);  // moves to the front
  RWTValOrderedVector<RWCString> after;
  config.numberedValues("File", "Recent", 3, after);
  EXPECT_EQ(after[0], "b");
  EXPECT_EQ(after[1], "a");
  EXPECT_EQ(after[2], "");
  // With a limit of 2, only c and b stay; File3 is left with the empty text.
  config.pushRecentValue("File", "Recent", "c", 2);  // the oldest falls off
  EXPECT_EQ(config.findItem("File1", "Recent")->value().asText(), "c");
  EXPECT_EQ(config.findItem("File2", "Recent")->value().asText(), "b");
  EXPECT_EQ(config.findItem("File3", "Recent")->value().asText(), "");
}

TEST(QVConfig, AutoSaveOnlyWhenAsked) {
  platform::TempDir dir;
  const std::string path = dir.file("auto.cfg");
  writeFile(path, "[A]\nk=1\n");
  {
    QVConfig config(RWCString(path.c_str()), true);
    config.valueOrDefault("k", "A").setText("2");
  }
  EXPECT_EQ(readFile(path), "[A]\nk=1\n");
  {
    QVConfig config(RWCString(path.c_str()), true);
    config.setAutoSave(true);
    config.valueOrDefault("k", "A").setText("3");
  }
  EXPECT_EQ(readFile(path), "[A]\nk=3\n");
}

TEST(QVConfig, TableWordsRejectBadIndexes) {
  EXPECT_EQ(QVConfig::setTableWord(6, "six"), 1);
  EXPECT_EQ(QVConfig::tableWord(6), "six");
  // Index 6 is accepted while 7 and -1 are refused with 0, and a refused index reads back as the
  // empty text.
  EXPECT_EQ(QVConfig::setTableWord(7, "x"), 0);
  EXPECT_EQ(QVConfig::setTableWord(-1, "x"), 0);
  EXPECT_EQ(QVConfig::tableWord(7), "");
}

// The golden round trip: comments, blank lines, odd spacing, CR LF ends, unknown lines and
// duplicates survive; only the edited lines differ.
TEST(QVConfig, GoldenFileRoundTrip) {
  const std::string source = testData("golden.cfg");
  const std::string expected = testData("golden-edited.cfg");
  platform::TempDir dir;
  const std::string path = dir.file("golden.cfg");
  writeFile(path, readFile(source));
  ASSERT_FALSE(readFile(path).empty());

  QVConfig config(RWCString(path.c_str()), true);
  // Lookups ignore case, so "LAYER" finds the fixture's layer block; the four edits touch a
  // blank-padded line, a duplicate key, a duplicate block and a new item.
  config.valueOrDefault("SolidHeavy", "LAYER").setText("Heavy Lines");  // spaced original line
  config.valueOrDefault("Repeated", "Layer").setText("3");              // a duplicate key
  config.valueOrDefault("SATVersion", "xchg3d").setText("7.0");        // in a duplicate block
  config.valueOrDefault("Added", "Options").setText("new");            // a new line
  ASSERT_EQ(config.save(), 0);
  EXPECT_EQ(readFile(path), readFile(expected));

  // Saving the reloaded file again changes nothing.
  QVConfig again(RWCString(path.c_str()), true);
  // A configuration loaded from the saved file saves it again byte for byte.
  ASSERT_EQ(again.save(), 0);
  EXPECT_EQ(readFile(path), readFile(expected));
}

}  // namespace
