#pragma once
// The settings files that a command reads, by the names the plug-in gives them (variables not
// expanded), and SettingsFileReport: the files a command found there but could not read whole,
// waiting to be told on the command line. The report keeps the expanded names it has taken, so
// that each file is told of once per command.

#include <string>
#include <vector>

#include "config/QVConfig.h"
#include "foundation/RWCString.h"

// The user configuration, expanded by QVConfig's loader.
inline constexpr const char* kUserConfigFileName = "$QUORVEL_USER/plinth.cfg";
// The launcher's settings; its values are read with their variables expanded.
inline constexpr const char* kLauncherSettingsFileName = "$QUORVEL_SETUP/trovsol.cfg";
// The definition files of line types and colours.
inline constexpr const char* kLineTypeDefinitionsFileName = "$QUORVEL_SETUP/dxflinetypes.def";
inline constexpr const char* kColourDefinitionsFileName = "$QUORVEL_SETUP/dxflinecolors.def";

class SettingsFileReport {
 public:
  // A settings file that a load left unread, or not whole: its expanded name and why.
  struct Unread {
    RWCString path;
    ConfigFileProblem problem;
  };

  // Takes note of the last load of `settings` (from its fileName()): a file that was there but
  // was not read whole, and that this report has not taken before, waits to be told. A missing
  // file is no fault: its settings take their defaults, as they should.
  void note(const QVConfig& settings);
  // The files noted and not told yet, in the order noted; they count as told afterwards.
  std::vector<Unread> takeUntold();

 private:
  std::vector<std::string> taken_;   // expanded names, told or waiting
  std::vector<Unread> untold_;
};
