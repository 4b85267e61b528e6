/*
 * Sets up the per-command state. It loads the user configuration over the registered defaults,
 * reads the message catalogue and the definition files, reports settings files that could not be
 * read, and builds the pen-class tables from the settings. The pen-class accessors read those
 * tables and return a fixed fallback for any index the table does not hold, including every index
 * before the tables are built.
 */
#include "plugin/CommandContext.h"

#include "config/VariableExpansion.h"
#include "plugin/HostBinding.h"

namespace {

// One registered setting: its id, the block and key it is read from, and the text used when the
// file lacks it.
struct UserSettingRow {
  int id;
  const char* block;
  const char* key;
  const char* defaultText;
};

// The registered settings of the user configuration, in registration order.
constexpr UserSettingRow kUserSettings[kSettingCount] = {
    {kSetInchAllowed, "Options", "InchAllowed", "1"},
    {kSetAcadLin, "Options", "AcadLin", "acad.lin"},
    {3, "Layer", "SolidHeavy", "0"},
    {4, "Layer", "SolidLight", "0"},
    {5, "Layer", "Hidden", "0"},
    {6, "Layer", "Center", "0"},
    {7, "Layer", "HeavyDashDot", "0"},
    {kSetLayerHatch, "Layer", "Hatch", "0"},
    {kSetLayerCosm, "Layer", "Cosm", ""},
    {10, "LineType", "SolidHeavy", "Continuous"},
    {11, "LineType", "SolidLight", "Continuous"},
    {12, "LineType", "Hidden", "Verdeckt"},
    {13, "LineType", "Center", "Mitte"},
    {14, "LineType", "HeavyDashDot", "Strichpunkt"},
    {kSetLineTypeHatch, "LineType", "Hatch", "Continuous"},
    {16, "LineColor", "SolidHeavy", "7"},
    {17, "LineColor", "SolidLight", "7"},
    {18, "LineColor", "Hidden", "7"},
    {19, "LineColor", "Center", "7"},
    {20, "LineColor", "HeavyDashDot", "7"},
    {kSetColourHatch, "LineColor", "Hatch", "7"},
    {kSetSatFileName, "XCHG3D", "SATFileName", "c:\\acadxchg.sat"},
    {kSetSatVersion, "XCHG3D", "SATVersion", "1.6"},
    {kSetMetaFileName, "XCHG2D", "MetaFileName", "c:\\plinth.out"},
};

// Initial capacity given to each pen-class and definition vector.
constexpr std::size_t kTableCapacity = 64;

}  // namespace

CommandContext::CommandContext()
    : QVConfig(true),
      catalogue_(&RWCStringHash, 64),
      penLayers_(kTableCapacity),
      penLineTypes_(kTableCapacity),
      penColours_(kTableCapacity),
      colourDefinitions_(kTableCapacity),
      lineTypeNames_(kTableCapacity) {
  setAutoSave(false);
}

CommandContext::~CommandContext() = default;

void CommandContext::loadForCommand() {
  loadUserConfig();
  readCatalogue(expandVariables(kCatalogueFileName));
  loadLineTypeAndColourDefinitions();
  // Said once the catalogue is there to translate it.
  reportUnreadSettings();
  buildPenClassTables();
}

void CommandContext::loadUserConfig() {
  // A missing or unreadable file is no error: every setting then takes its default.
  loadFile(kUserConfigFileName);
  // Records any problem from the load above, so that reportUnreadSettings can tell it once the
  // catalogue is loaded.
  settingsReport_.note(*this);
  // Registering after the file is loaded lets values from the file win, while absent keys keep the
  // row's default.
  for (const UserSettingRow& row : kUserSettings)
    registerSetting(row.id, row.key, row.block, row.defaultText);
  // Read only after registration, so a key the file lacks still gives its default, such as "1.6".
  satFileName_ = valueById(kSetSatFileName).asText();
  satVersion_ = valueById(kSetSatVersion).asText();
  metafileName_ = valueById(kSetMetaFileName).asText();
}

void CommandContext::reportUnreadSettings() {
  // takeUntold hands each noted file over only once, so a second loadForCommand in the same
  // command prints nothing more.
  for (const SettingsFileReport::Unread& unread : settingsReport_.takeUntold()) {
    const char* path = unread.path.data();
    // A partial read has no cause to add and gets its own message.
    if (unread.problem == ConfigFileProblem::ReadFailed) {
      printMessage("Die Einstellungsdatei %s wurde nicht vollständig gelesen.", path);
      continue;
    }
    RWCString why;
    // The limit is formatted as a number, such as "größer als 16777216 Bytes".
    if (unread.problem == ConfigFileProblem::TooLarge)
      formatMessage(why, "sie ist größer als %lu Bytes",
                    static_cast<unsigned long>(kMaxConfigFileBytes));
    else if (unread.problem == ConfigFileProblem::NotAFile)
      why = translate("sie ist keine reguläre Datei");
    else
      why = translate("sie konnte nicht geöffnet werden");
    printMessage("Die Einstellungsdatei %s wurde nicht gelesen: %s", path, why.data());
  }
}

bool CommandContext::isInchAllowed() {
  // Before loadUserConfig the setting's default "1" is in force.
  if (!isRegistered(kSetInchAllowed)) return true;
  return valueById(kSetInchAllowed).asBool();
}

const RWCString* CommandContext::penTableEntry(const RWTValOrderedVector<RWCString>& table,
                                               int index) {
  // A negative index or one at or past count() gives null. With five entries, index 5 gives null
  // and so the caller's fallback.
  if (index < 0 || static_cast<std::size_t>(index) >= table.count()) return nullptr;
  return &table[static_cast<std::size_t>(index)];
}

RWCString CommandContext::layerOfPenClass(int index) const {
  const RWCString* layer = penTableEntry(penLayers_, index);
  return layer ? *layer : RWCString(kPenLayerFallback);
}

RWCString CommandContext::lineTypeOfPenClass(int index) const {
  const RWCString* lineType = penTableEntry(penLineTypes_, index);
  return lineType ? *lineType : RWCString(kPenLineTypeFallback);
}

int CommandContext::colourOfPenClass(int index) const {
  // Uses the same 7 as the registered colour defaults, so an unknown index matches a default pen.
  if (index < 0 || static_cast<std::size_t>(index) >= penColours_.count()) return 7;
  return penColours_[static_cast<std::size_t>(index)];
}


