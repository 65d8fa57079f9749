#include "stats/run_memory.h"

#include "platform/heap_tuning.h"

namespace tolvane {

void prepareMemoryForStatisticsRuns() { platform::keepLargeBlocksOnHeap(); }

}  // namespace tolvane
