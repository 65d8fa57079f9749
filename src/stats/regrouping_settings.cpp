#include "stats/regrouping_settings.h"

#include "files/ini_store.h"
#include "files/program_settings.h"

namespace tolvane {

RandomGroupings readRandomGroupings(const std::filesystem::path& settingsFile) {
  const IniDocument settings = readIniFile(settingsFile).document;
  RandomGroupings groupings;
  for (size_t r = 0; r < groupings.values.size(); ++r)
    groupings.values[r] = readRandomGrouping(settings, r + 1);
  return groupings;
}

}  // namespace tolvane
