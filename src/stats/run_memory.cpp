/*
 * Forwards both preparation calls to the platform's heap tuning, process-wide or per thread.
 */
#include "stats/run_memory.h"

#include "platform/heap_tuning.h"

namespace tolvane {

void prepareMemoryForStatisticsRuns() { platform::keepLargeBlocksOnHeap(); }

void prepareThisThreadForStatisticsRuns() { platform::keepLargeBlocksOnThisThreadsHeap(); }

}  // namespace tolvane
