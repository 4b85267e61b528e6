#pragma once
// How the host folds the case of the letters of the drawing's code page, Windows 1252, for its
// table names, and how it reads the text files it loads itself. Texts reach the host as UTF-8;
// in a text handed to it through its functions, a byte that is not part of a valid sequence is a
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

// The UTF-8 text of a whole file the host reads (script, dialog file, line-type file), its
// encoding decided for the file as a whole as platform::utf8Text decides it: a UTF-8 byte order
// mark, or valid UTF-8 throughout, reads as UTF-8; anything else as code page 1252 throughout.
// A leading byte order mark is no part of the text and is dropped. Line breaks stay where they
// are, so line numbers count as in the file.
std::string fileText(std::string_view bytes);

}  // namespace kxhost
