#pragma once

#include <filesystem>

#include "stats/catalogue.h"

namespace tolvane {

// The ten random groupings "随1".."随10" of section "s" of the settings file;
// a missing key or one that holds no regrouping gives an empty grouping.
RandomGroupings readRandomGroupings(const std::filesystem::path& settingsFile);

}  // namespace tolvane
