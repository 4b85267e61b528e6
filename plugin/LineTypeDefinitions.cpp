// The line-type and colour definitions of CommandContext and the per-pen-class tables built from
// the user configuration: layer names, host line-type names and host colour numbers.

#include <cstdlib>

#include "config/QVConfigBlock.h"
#include "config/TextUtilities.h"
#include "config/VariableExpansion.h"
#include "plugin/CommandContext.h"
#include "plugin/SettingsFileReport.h"

namespace {

// Key block in which matchesByName looks up the other spellings of BYBLOCK and BYLAYER.
constexpr const char* kByNameBlock = "BYNAME";

// Returns a shared static empty string when the key is absent, so the caller always gets a
// reference it can bind without a temporary.
const RWCString& itemText(QVConfig& config, const RWCString& key, const RWCString& block) {
  static const RWCString empty;
  const QVConfigItem* item = config.findItem(key, block);
  return item ? item->value().asText() : empty;
}

// Only spaces and tabs count as blank, and an empty text is blank.
bool isBlank(const RWCString& text) {
  for (std::size_t i = 0; i < text.length(); ++i)
    if (text[i] != ' ' && text[i] != '\t') return false;
  return true;
}

}  // namespace

// The entry for the current language wins; a missing or empty one falls back to the "default" key,
// and an empty result means the block is skipped by the caller.
RWCString CommandContext::definitionDisplayName(QVConfig& definitions, const RWCString& language,
                                                const RWCString& block) {
  const RWCString& localised = itemText(definitions, language, block);
  if (!localised.isEmpty()) return localised;
  return itemText(definitions, "default", block);
}

// Both lists are rebuilt from scratch. This must run before parseColour, which resolves colour
// names only against colourDefinitions_.
void CommandContext::loadLineTypeAndColourDefinitions() {
  const RWCString language = expandVariables("$QUORVEL_LANGUAGE");

  lineTypeNames_.clear();
  {
    QVConfig lineTypes(true);
    lineTypes.loadFile(kLineTypeDefinitionsFileName);
    settingsReport_.note(lineTypes);
    const RWTValOrderedVector<RWCString> blocks = lineTypes.blockNames();
    for (std::size_t i = 0; i < blocks.count(); ++i) {
      const RWCString name = definitionDisplayName(lineTypes, language, blocks[i]);
      if (!name.isEmpty()) lineTypeNames_.append(name);
    }
  }

  colourDefinitions_.clear();
  QVConfig colours(true);
  colours.loadFile(kColourDefinitionsFileName);
  settingsReport_.note(colours);
  const RWTValOrderedVector<RWCString> blocks = colours.blockNames();
  for (std::size_t i = 0; i < blocks.count(); ++i) {
    const RWCString name = definitionDisplayName(colours, language, blocks[i]);
    if (name.isEmpty()) continue;
    RWCString names;
    // Every non-empty item value is joined with a trailing ';', so items "red" and "rot" give
    // "red;rot;".
    if (const QVConfigBlock* block = colours.findBlock(blocks[i])) {
      for (std::size_t k = 0; k < block->itemCount(); ++k) {
        const RWCString& text = block->itemAt(k)->value().asText();
        if (text.isEmpty()) continue;
        names += text;
        names += ';';
      }
    }
    // The block's own name gives the colour number, so a block named "3" maps its names to colour
    // 3.
    colourDefinitions_.append(DefColorItem(name, atoiClassic(blocks[i].data()), names));
  }
}

// upper must already be upper-case and is compared exactly, so configured list entries match only
// when written in capitals; with no configured list, listDefault is used, e.g. "VONLAYER".
bool CommandContext::matchesByName(const RWCString& upper, const char* word,
                                   const char* listDefault) {
  if (upper == word) return true;
  const RWCString list = valueOrDefault(word, kByNameBlock, listDefault).asText();
  const RWTValOrderedVector<RWCString> entries = splitFields(list, ',', '\0');
  for (std::size_t i = 0; i < entries.count(); ++i)
    if (upper == entries[i]) return true;
  return false;
}

RWCString CommandContext::translateLineTypeName(const RWCString& text) {
  RWCString result = text;
  const RWCString upper = text.upperCopy();
  // BYLAYER is tested after BYBLOCK, so a word listed under both becomes BYLAYER; any other text
  // is returned unchanged, case included.
  if (matchesByName(upper, "BYBLOCK", "VONBLOCK")) result = "BYBLOCK";
  if (matchesByName(upper, "BYLAYER", "VONLAYER")) result = "BYLAYER";
  return result;
}

int CommandContext::parseColour(const RWCString& colourText) {
  // An empty colour means no colour was configured: the pen-class default.
  if (isBlank(colourText)) return 7;
  const RWCString text = translateLineTypeName(colourText);
  // A definition is matched by its display name ignoring case or by one of its item texts; failing
  // both, the text is read as a number, so "5" gives 5.
  if (text == "BYBLOCK") return 0;
  if (text == "BYLAYER") return 256;
  for (std::size_t i = 0; i < colourDefinitions_.count(); ++i) {
    const DefColorItem& item = colourDefinitions_[i];
    if (item.displayName.compare(text, RWCString::ignoreCase) == 0 ||
        isInList(text, item.keyValues, true))
      return item.colourNumber;
  }
  return atoiClassic(text.data());
}

void CommandContext::buildPenClassTables() {
  penLayers_.clear();
  penLineTypes_.clear();
  penColours_.clear();
  // Each table gets one entry per pen class, in pen-class order, because the setting ids run
  // consecutively from each First id.
  for (int pen = 0; pen < kPenClassCount; ++pen) {
    penLayers_.append(valueById(kSetLayerFirst + pen).asText());
    penLineTypes_.append(translateLineTypeName(valueById(kSetLineTypeFirst + pen).asText()));
    const RWCString colour = valueById(kSetColourFirst + pen).asText();
    penColours_.append(parseColour(translateLineTypeName(colour)));
  }
  // The hatch and cosmetic values are single settings, not per pen class; only the cosmetic layer
  // is kept.
  hatchLayer_ = valueById(kSetLayerHatch).asText();
  hatchLineType_ = translateLineTypeName(valueById(kSetLineTypeHatch).asText());
  hatchColour_ = parseColour(valueById(kSetColourHatch).asText());
  cosmeticLayer_ = valueById(kSetLayerCosm).asText();
}
