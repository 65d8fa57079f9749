#include "stats/regrouping_settings.h"

#include "files/ini_store.h"
#include "files/program_folder.h"

namespace tolvane {

RandomGroupings readRandomGroupings(const std::filesystem::path& settingsFile) {
  RandomGroupings groupings;
  for (size_t r = 0; r < groupings.values.size(); ++r)
    groupings.values[r] =
        readIniValue(kSettingsSection, "随" + std::to_string(r + 1), settingsFile);
  return groupings;
}

}  // namespace tolvane
