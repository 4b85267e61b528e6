/*
 * Folds the case of code-page letters for table names, and turns whole files the host reads into
 * UTF-8 without a byte order mark.
 */
#include "host/CodePage.h"

#include "platform/CodePage.h"

namespace kxhost {

std::uint32_t foldedLetter(std::uint32_t cp) {
  // Letters whose lower case lies 32 above: 0xC4 gives 0xE4; 0xD7 lies in the range but is not
  // folded.
  if ((cp >= 'A' && cp <= 'Z') || (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)) return cp + 32;
  switch (cp) {
    case 0x0160: return 0x0161;   // Š
    case 0x0152: return 0x0153;   // Œ
    case 0x017D: return 0x017E;   // Ž
    case 0x0178: return 0x00FF;   // Ÿ
    default: return cp;
  }
}

std::string foldedCp1252(std::string_view bytes) {
  std::string out(bytes);
  for (char& ch : out) {
    unsigned char folded = 0;
    const std::uint32_t cp = platform::cp1252CodePoint(static_cast<unsigned char>(ch));
    // A byte whose folded code point has no code-page byte stays as it was.
    if (platform::cp1252Byte(foldedLetter(cp), folded))
      ch = static_cast<char>(folded);
  }
  return out;
}

std::string fileText(std::string_view bytes) {
  std::string text = platform::utf8Text(bytes);
  if (text.compare(0, platform::kUtf8ByteOrderMark.size(), platform::kUtf8ByteOrderMark) == 0)
    text.erase(0, platform::kUtf8ByteOrderMark.size());
  return text;
}

}  // namespace kxhost
