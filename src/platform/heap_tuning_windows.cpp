#include "platform/heap_tuning.h"

namespace tolvane::platform {

void keepLargeBlocksOnHeap() {}

}  // namespace tolvane::platform
