#pragma once
// How the host folds the case of the letters of the drawing's code page, Windows 1252, for its
// table names. Texts reach the host as UTF-8; a byte that is not part of a valid sequence is a
// character of the code page (platform/CodePage.h reads both).

#include <cstdint>
#include <string>
#include <string_view>

namespace kxhost {

// The lower case of a letter that the code page holds in both cases: A-Z, À-Þ but ×, Š, Œ, Ž
// and Ÿ; every other code point as it is. Names that differ only in these letters' case are one
// name, for the tables and for the DXF file alike.
std::uint32_t foldedLetter(std::uint32_t cp);
// A text already in code page bytes with each such letter folded, byte for byte.
std::string foldedCp1252(std::string_view bytes);

}  // namespace kxhost
