#pragma once

#include "files/settings.h"
#include "stats/catalogue.h"

namespace tolvane {

// The ten random groupings "随1".."随10" of the settings; a missing key or
// one that holds no regrouping gives an empty grouping.
RandomGroupings readRandomGroupings(const Settings& settings);

}  // namespace tolvane
