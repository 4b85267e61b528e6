#pragma once
// Writes the drawing as a DXF R2000 (AC1015) text file: HEADER, CLASSES, TABLES (VPORT, LTYPE,
// LAYER, STYLE, VIEW, UCS, APPID, DIMSTYLE, BLOCK_RECORD), BLOCKS (model space, paper space and
// every block), ENTITIES and OBJECTS (root dictionary, groups, layouts). Entity handles are the
// database's; the file's own objects get handles above them. Each group is written in the unit
// DXF defines for it (degrees for ARC, TEXT, MTEXT, INSERT angles and hatch pattern and edge
// angles; radians for ELLIPSE parameters); a HATCH keeps its boundary links, with the matching
// reactors on the boundary entities; a 3DSOLID carries its ACIS text in the file's encoding.
// Text is written in code page 1252 ($DWGCODEPAGE ANSI_1252); characters it lacks take the
// \U+XXXX form, except in table names, which cannot hold it: there they become "_" (with "_2",
// "_3", ... where that would give two records of one table the same name); nameChanges() lists
// every name the file writes otherwise than the drawing holds it, for the command line. Readers
// take '^' and the character after it in a TEXT or MTEXT value for a control character, so a
// caret is written there as "^ ", the file's form of a caret; names and descriptions, which
// readers take as they stand, keep theirs.

#include <string>
#include <vector>

namespace kxhost {

class Database;
class SystemVariables;

class DxfWriter {
public:
  DxfWriter(const Database& db, const SystemVariables& vars) : db_(db), vars_(vars) {}

  // A name of the drawing that the file writes as another: a layer, line type or block name
  // with a character the code page cannot hold (or one the file would take for another record's
  // name of its table), or a hatch pattern's name with such a character.
  struct NameChange {
    std::string kind;       // "layer", "line type", "block" or "hatch pattern"
    std::string name;       // as the drawing holds it
    std::string fileName;   // as the file reads back, in UTF-8
    bool lacking = false;   // the code page lacks a character of the name (else: taken)
  };

  // Every name change of the file as text() and save() write it now: table by table (layers,
  // line types, blocks, hatch patterns), each in the table's order, a pattern name once. Two
  // records of one table never share a name in the file.
  std::vector<NameChange> nameChanges() const;

  // The whole file as text.
  std::string text() const;

  // Writes the file (a native path); false with `error` when it cannot be written.
  bool save(const std::string& nativePath, std::string& error) const;

private:
  const Database& db_;
  const SystemVariables& vars_;
};

}  // namespace kxhost
