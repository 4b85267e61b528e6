// SAT files as the host's import checks them: any text is accepted or refused with a reason; an
// accepted one has a plausible version and at least one body; the kept lines hold no line end;
// and the same text with CR LF line ends, with CR alone, or with its first line ended by a CR
// alone and the others by CR LF, reads exactly as with LF; with its first line ended by CR LF and
// the others by a CR alone it reads so too, or is refused for a CR that a string holds.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "host/SatFile.h"

namespace {

using fuzzing::check;

struct Result {
  bool ok = false;
  int version = 0;
  int bodies = 0;
  std::vector<std::string> lines;
  bool operator==(const Result& o) const {
    return ok == o.ok && version == o.version && bodies == o.bodies && lines == o.lines;
  }
};

Result read(const std::string& text, std::string* why = nullptr) {
  kxhost::SatFile file;
  std::string error;
  Result r;
  r.ok = file.parse(text, error);
  check(r.ok || !error.empty(), "a refusal without a reason");
  r.version = file.version();
  r.bodies = file.bodyCount();
  r.lines = file.lines();
  if (why) *why = error;
  return r;
}

// The text with each LF replaced: the first one by `first`, every other by `others`.
std::string ended(const std::string& text, const char* first, const char* others) {
  std::string out;
  bool firstDone = false;
  for (char c : text) {
    if (c != '\n') {
      out += c;
      continue;
    }
    out += firstDone ? others : first;
    firstDone = true;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 1 << 16) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const Result plain = read(text);
  if (plain.ok) {
    check(plain.version >= 100 && plain.version <= 40000, "an accepted file with an implausible version");
    check(plain.bodies >= 1, "an accepted file without a body");
  }
  for (const std::string& line : plain.lines)
    check(line.find('\n') == std::string::npos, "a kept line holds a line end");

  if (text.find('\r') == std::string::npos) {
    check(read(ended(text, "\r\n", "\r\n")) == plain, "CR LF line ends read otherwise than LF");
    check(read(ended(text, "\r", "\r")) == plain, "CR line ends read otherwise than LF");
    check(read(ended(text, "\r", "\r\n")) == plain, "a CR, then CR LF, read otherwise than LF");
    std::string why;
    const Result joined = read(ended(text, "\r\n", "\r"), &why);
    check(joined == plain || (!joined.ok && why.find("0x0D inside a string") != std::string::npos),
          "CR LF, then a CR, read otherwise than LF");
  }
  return 0;
}
