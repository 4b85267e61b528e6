/*
 * Queues each settings file that a load found but could not read whole, once per expanded name,
 * until takeUntold hands the queue out.
 */
#include "plugin/SettingsFileReport.h"

#include <algorithm>
#include <utility>

#include "config/VariableExpansion.h"

void SettingsFileReport::note(const QVConfig& settings) {
  const ConfigFileProblem problem = settings.readProblem();
  if (problem == ConfigFileProblem::None || problem == ConfigFileProblem::Missing) return;
  const RWCString path = expandVariables(settings.fileName());
  const std::string name(path.data(), path.length());
  if (std::find(taken_.begin(), taken_.end(), name) != taken_.end()) return;
  taken_.push_back(name);
  untold_.push_back({path, problem});
}

std::vector<SettingsFileReport::Unread> SettingsFileReport::takeUntold() {
  std::vector<Unread> untold;
  // The swap empties untold_ but keeps taken_, so a file already told is never queued again.
  untold.swap(untold_);
  return untold;
}
