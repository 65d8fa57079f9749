#pragma once

namespace tolvane::platform {

// Lets the memory allocator keep big blocks on its heap and grow that heap
// in one large step the system may back with huge pages (glibc's malloc
// settings). Does nothing under a sanitizer, whose allocator has rules of
// its own, nor on Windows, whose heap keeps freed blocks for reuse anyway.
void keepLargeBlocksOnHeap();

}  // namespace tolvane::platform
