/*
 * Collects the stored random groupings into one array, where slot r holds grouping number r + 1.
 */
#include "stats/regrouping_settings.h"

#include "files/program_settings.h"

namespace tolvane {

RandomGroupings readRandomGroupings(const Settings& settings) {
  RandomGroupings groupings;
  for (size_t r = 0; r < groupings.values.size(); ++r)
    groupings.values[r] = readRandomGrouping(settings, r + 1);
  return groupings;
}

}  // namespace tolvane
