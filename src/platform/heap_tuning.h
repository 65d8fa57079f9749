#pragma once

namespace tolvane::platform {

// Lets the memory allocator keep big blocks on its heap and grow that heap
// in one large step the system may back with huge pages (glibc's malloc
// settings). Does nothing under a sanitizer, whose allocator has rules of
// its own, nor on Windows, whose heap keeps freed blocks for reuse anyway.
void keepLargeBlocksOnHeap();

// The same for the heap of the calling thread, which the allocator keeps
// apart from the program's main heap: a worker thread's first big job would
// otherwise fault in its memory page by page. Call it on that thread, after
// keepLargeBlocksOnHeap.
void keepLargeBlocksOnThisThreadsHeap();

}  // namespace tolvane::platform
