#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "platform/heap_tuning.h"

namespace tolvane::platform {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TOLVANE_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || \
    __has_feature(thread_sanitizer)
#define TOLVANE_OWN_ALLOCATOR 1
#endif
#endif

void keepLargeBlocksOnHeap() {
#if !defined(TOLVANE_OWN_ALLOCATOR) && defined(__GLIBC__)
  constexpr std::size_t kMegabyte = std::size_t{1} << 20;
  constexpr std::size_t kHugePage = 2 * kMegabyte;
  // The largest threshold the allocator takes; blocks below it come from
  // the heap.
  constexpr std::size_t kThreshold = 32 * kMegabyte;
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kThreshold));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(4 * kThreshold));
  // The heap grows by this much more than asked each time; only what is
  // touched becomes resident.
  mallopt(M_TOP_PAD, static_cast<int>(64 * kMegabyte));
  // One block grows the heap once; freed at once, it stays the heap's free
  // top for every later allocation.
  void* block = std::malloc(kThreshold - kMegabyte);
  if (block == nullptr) return;
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
  std::free(block);
  const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
  if (end > first + kHugePage)
    madvise(reinterpret_cast<void*>(first), (end - first) & ~(kHugePage - 1), MADV_HUGEPAGE);
#endif
}

}  // namespace tolvane::platform
