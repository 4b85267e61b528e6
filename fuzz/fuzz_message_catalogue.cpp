// The message catalogue: reading kestrix.nls, the escape decoding and the check that keeps a
// translation from asking for other arguments than its source text.
//
// Input: a selector byte, then three parts cut at '\n': a raw translation, a text T, and raw
// catalogue lines. The catalogue file is the raw lines, then an entry translating one of the
// plug-in's message formats (chosen by the selector) with the raw translation, then an entry
// translating a key made from T to T, both written with escapes for every byte that needs one.
// Checks: decoding never lengthens a text, drops an escaped NUL where asked (a raw one stays), and
// decodes the escaped form of any text back to it; the escaped entry translates to T when T
// holds no number over 256, and never to a T in which the C library reads a field width or
// precision over 256; formatting the chosen message with its arguments uses a translation only
// when the C library reads it as taking the source's first arguments in turn, in kind, in a
// complete conversion, with no width or precision over 256; with no translation it gives what
// printf gives. The C library's own parser judges a format here, not the scan of the catalogue.
#include <printf.h>

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "config/VariableTables.h"
#include "fuzz/FuzzSupport.h"
#include "host/HostSession.h"
#include "plugin/CommandContext.h"

namespace {

using fuzzing::check;

std::string str(const RWCString& s) { return std::string(s.data(), s.length()); }

// The catalogue's escaped form of any bytes: bytes that are plain stay, others become \NUMBER
// (decimal, so that no prefix is read as a base); after a number, a digit or letter is escaped
// too, so that it cannot lengthen the number.
std::string escaped(const std::string& text) {
  std::string out;
  bool afterNumber = false;
  for (unsigned char c : text) {
    const bool plain = c >= 32 && c < 127 && c != '\\' && c != '"' && c != ',' &&
                       !(c >= '0' && c <= '9') &&
                       !(afterNumber && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')));
    if (plain) {
      out += static_cast<char>(c);
      afterNumber = false;
    } else {
      out += "\\" + std::to_string(c);
      afterNumber = true;
    }
  }
  return out;
}

std::string printed(const char* format, ...) {
  va_list args;
  va_start(args, format);
  char buffer[4096];
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

// The C library's own reading of a format. parse_printf_format gives the kinds of the arguments
// by slot; the library's parser reports each conversion's width, precision and letter to an
// argument-info function registered for its letter, which records them here (and returns -1, so
// that the library types and formats every conversion as it does unhooked). Once one is
// registered, every printf of the process takes the library's positional path, which formats
// alike; it is registered before the first input, so that every input runs the same way.
struct Reading {
  std::size_t slots = 0;    // the arguments it reads (up to the highest one it names by number)
  std::vector<int> kinds;   // their kinds by slot; none over kMaxSlots slots
  bool inTurn = true;       // no argument, width or precision names its slot by number (not
                            // judged over kMaxSlots slots, which no message has)
  bool complete = true;     // no conversion is cut off by the end of the format
  long widest = 0;          // its largest field width or precision written in digits
};

constexpr std::size_t kMaxSlots = 64;

Reading* recording = nullptr;

int recordConversion(const printf_info* info, std::size_t, int*, int*) {
  if (recording) {
    recording->widest = std::max({recording->widest, static_cast<long>(info->width),
                                  static_cast<long>(info->prec)});
    if (info->spec == L'\0') recording->complete = false;
  }
  return -1;
}

void hookTheParser() {
  static const bool hooked = [] {
    for (int letter = 0; letter <= UCHAR_MAX; ++letter)
      ::register_printf_specifier(letter, nullptr, recordConversion);
    return true;
  }();
  (void)hooked;
}

std::vector<int> kindsOf(const std::string& format) {
  const std::size_t count = ::parse_printf_format(format.c_str(), 0, nullptr);
  std::vector<int> kinds(count, PA_LAST);
  if (count > 0) ::parse_printf_format(format.c_str(), count, kinds.data());
  return kinds;
}

// How the C library reads `format`. A format takes its arguments in turn exactly when conversions
// put before it take the first slots and leave the format's own kinds after them: a slot named by
// number (by an argument, a width or a precision) stays where it is and overwrites a marker, which
// two markers of different kinds show whatever kind the slot has.
Reading readingOf(const char* format) {
  Reading reading;
  recording = &reading;
  const std::size_t count = ::parse_printf_format(format, 0, nullptr);
  recording = nullptr;
  reading.slots = count;
  if (count > kMaxSlots) return reading;
  reading.kinds = kindsOf(format);
  for (const auto& [marker, kind] : {std::pair{"%c", PA_CHAR}, std::pair{"%p", PA_POINTER}}) {
    std::string marked;
    for (std::size_t i = 0; i <= count; ++i) marked += marker;
    std::vector<int> expected(count + 1, kind);
    expected.insert(expected.end(), reading.kinds.begin(), reading.kinds.end());
    if (kindsOf(marked + format) != expected) reading.inTurn = false;
  }
  return reading;
}

// Whether a text holds a number over 256 anywhere (leading zeros add nothing); only then may the
// catalogue refuse it for a width.
bool holdsANumberOver256(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] < '0' || text[i] > '9') {
      ++i;
      continue;
    }
    while (i < text.size() && text[i] == '0') ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i - start > 3 || (i > start && std::stoi(text.substr(start, i - start)) > 256)) return true;
  }
  return false;
}

// The messages the check is tried on, each formatted with its own arguments (through the
// catalogue, or by printf when `plain`).
struct Message {
  const char* format;
  std::string (*formatWith)(CommandContext&, bool);
};

#define KX_MESSAGE(FORMAT, ...)                                                          \
  Message {                                                                              \
    FORMAT, [](CommandContext& c, bool plain) {                                          \
      RWCString r;                                                                       \
      return plain ? printed(FORMAT, ##__VA_ARGS__) : str(c.formatMessage(r, FORMAT, ##__VA_ARGS__)); \
    }                                                                                    \
  }

const Message kMessages[] = {
    KX_MESSAGE("Datei %s wurde nicht gefunden!", "Teil.ps2"),
    KX_MESSAGE("Programm %s wurde nicht gefunden!", "c:/quorvel/bin/trovstart.exe"),
    KX_MESSAGE("%d von %d Teilen eingefügt", 3, 17),
    KX_MESSAGE("Drehwinkel <%.2f>:", 2.5),
    KX_MESSAGE("Es wurde kein Teil übergeben!"),
    KX_MESSAGE("Satz %ld: %s", 123456789012L, "x"),
    KX_MESSAGE("%c%5.1f%%", 'a', -1e300),
};

#undef KX_MESSAGE

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hookTheParser();
  if (size == 0 || size > 1 << 16) return 0;
  const std::string& scratch = fuzzing::scratch();
  const Message& message = kMessages[data[0] % (sizeof kMessages / sizeof kMessages[0])];
  const std::vector<std::string> parts = fuzzing::splitParts(data + 1, size - 1, '\n', 3);
  const std::string& translation = parts[0];
  const std::string& t = parts[1];

  // Decoding on its own.
  for (const std::string* text : {&translation, &t, &parts[2]}) {
    const RWCString raw(text->data(), text->size());
    const RWCString kept = CommandContext::decodeEscapes(raw, false);
    const RWCString dropped = CommandContext::decodeEscapes(raw, true);
    check(kept.length() <= raw.length(), "decoding lengthens a text");
    if (text->find('\0') == std::string::npos)
      check(str(dropped).find('\0') == std::string::npos, "an escaped NUL survives where it is dropped");
    if (text->find('\\') == std::string::npos) check(kept == raw, "a text without escapes changes");
  }
  const std::string escapedT = escaped(t);
  check(str(CommandContext::decodeEscapes(RWCString(escapedT.data(), escapedT.size()), false)) == t,
        "the escaped form of a text decodes to another text");

  // The catalogue.
  const std::string key = "kx-fuzz:" + escapedT;
  const std::string file = scratch + "/kestrix.nls";
  fuzzing::writeFile(file, parts[2] + "\n\"" + escaped(message.format) + "\",\"" + translation +
                               "\"\n\"" + escaped(key) + "\",\"" + escapedT + "\"\n");
  kxhost::HostSession::instance().reset();
  CommandContext context;
  context.readCatalogue(RWCString(file.data(), file.size()));

  const std::string shown = str(context.translate(RWCString(key.data(), key.size())));
  const std::string format = t.substr(0, t.find('\0'));   // what formatting with it would read
  if (t.empty() || t == "NOT_TO_TRANSLATE") {
    check(!shown.empty(), "a key translates to nothing");
  } else {
    check(shown == t || shown == key, "an escaped entry translates to another text");
    if (!holdsANumberOver256(format)) check(shown == t, "an escaped entry is refused");
    if (shown == t)
      check(readingOf(format.c_str()).widest <= 256, "a translation with a huge width is stored");
  }

  // The format check: whatever the translation, formatting reads only the given arguments, and a
  // translation is used only when the C library reads it as the source's first arguments in turn.
  const std::string result = message.formatWith(context, false);
  const std::string plain = message.formatWith(context, true);
  const RWCString used = context.translate(message.format);
  if (used == message.format) {
    check(result == plain, "an untranslated message is not formatted as printf formats it");
  } else if (result != plain) {
    const Reading given = readingOf(used.data());
    const Reading wanted = readingOf(message.format);
    check(given.slots <= wanted.slots &&
              std::equal(given.kinds.begin(), given.kinds.end(), wanted.kinds.begin()),
          "a translation that reads other arguments than its source is used");
    check(given.inTurn, "a translation that names an argument by number is used");
    check(given.complete, "a translation that ends inside a conversion is used");
    check(given.widest <= 256, "a translation with a huge width is used");
  }

  // The catalogue file may also be missing: nothing is read.
  CommandContext empty;
  empty.readCatalogue(RWCString((scratch + "/no-such.nls").c_str()));
  check(empty.catalogueEntries() == 0, "a missing catalogue has entries");
  return 0;
}
