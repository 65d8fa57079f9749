#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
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

#if !defined(TOLVANE_OWN_ALLOCATOR) && defined(__GLIBC__)
namespace {

constexpr std::size_t kMegabyte = std::size_t{1} << 20;
constexpr std::size_t kHugePage = 2 * kMegabyte;
// The largest threshold the allocator takes; blocks below it come from the
// heap.
constexpr std::size_t kThreshold = 32 * kMegabyte;

// Asks for huge pages for the whole huge pages within [start, end).
void adviseHugePages(std::uintptr_t start, std::uintptr_t end) {
  const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
  if (end > first + kHugePage)
    madvise(reinterpret_cast<void*>(first), (end - first) & ~(kHugePage - 1), MADV_HUGEPAGE);
}

}  // namespace
#endif

void keepLargeBlocksOnHeap() {
#if !defined(TOLVANE_OWN_ALLOCATOR) && defined(__GLIBC__)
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
  adviseHugePages(start, end);
#endif
}

void keepLargeBlocksOnThisThreadsHeap() {
#if !defined(TOLVANE_OWN_ALLOCATOR) && defined(__GLIBC__)
  // A thread's heap is one mapping of at most 64 MB that grows a page at a
  // time as it is used. Blocks below the threshold (above it a block is
  // mapped on its own) grow it at once to nearly all of that; freed, they
  // are the top of the heap, which keeps them (the trim threshold is above
  // them), and the worker's next job finds them there, backed by huge
  // pages.
  constexpr std::size_t kBlock = 15 * kMegabyte;
  std::array<void*, 4> blocks{};
  for (void*& block : blocks) {
    block = std::malloc(kBlock);
    if (block == nullptr) break;
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    adviseHugePages(start, start + kBlock);
  }
  for (void* block : blocks) std::free(block);
#endif
}

}  // namespace tolvane::platform
