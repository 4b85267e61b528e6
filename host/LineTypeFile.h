#pragma once
// Reader of line-type definition files in the usual text form: a header line
// "*NAME,description" followed by a pattern line "A,dash,gap,..." (dash > 0, gap < 0, dot 0).
// Lines starting with ";" are comments. Complex definitions (text or shapes in brackets) are
// recognised and refused, since the host has no shapes to draw them with. Names and descriptions
// are kept in UTF-8, whatever code page the file is in (fileText, host/CodePage.h).

#include <string>
#include <string_view>
#include <vector>

#include "host/SymbolTables.h"

namespace kxhost {

class LineTypeFile {
public:
  // Parses the file's bytes, its encoding decided for the whole file (fileText). Malformed
  // definitions are skipped and named in `problems`.
  void parse(std::string_view bytes);

  // The definition of `name` (compared by its letters, ignoring case, as the tables compare
  // names), or null when the file holds none or only a complex one (then `why` tells).
  const LineTypeRecord* find(const std::string& name, std::string& why) const;

  const std::vector<LineTypeRecord>& definitions() const { return defs_; }
  const std::vector<std::string>& problems() const { return problems_; }

private:
  std::vector<LineTypeRecord> defs_;
  std::vector<std::string> complex_;
  std::vector<std::string> problems_;
};

}  // namespace kxhost
