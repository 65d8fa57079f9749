/*
 * Both functions are empty, so callers need no check for the system.
 */
#include "platform/heap_tuning.h"

namespace tolvane::platform {

void keepLargeBlocksOnHeap() {}

void keepLargeBlocksOnThisThreadsHeap() {}

}  // namespace tolvane::platform
