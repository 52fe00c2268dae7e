// engine/core/pool: where objects, components and handle anchors live in memory.
//
// A level holds thousands of small objects that per-frame code walks in creation order. From the
// general heap they lie scattered among strings, vectors and the allocator's own headers, and a
// walk over them waits on memory for each. Here every block size (a multiple of 16 bytes, up to
// kLargestPooled) has its own slabs: blocks of one size made one after another lie side by side,
// and a freed block is reused by the next one of its size.
//
// Contract
// - PoolAllocate(size, align) returns storage for `size` bytes aligned to `align` (a power of two,
//   at most 64); PoolFree gives it back with the same size. Larger sizes go to the general heap.
// - Each thread allocates from slabs of its own, with no lock; a block may be freed on any thread.
//   Slabs are kept for the life of the process (reachable, so leak checkers stay quiet).
// - Under AddressSanitizer every block comes from the general heap, so use-after-free and overruns
//   of objects and components are still caught.
// - Pooled<T> gives a class these operators; derived classes inherit them (sized delete through a
//   virtual destructor frees the block at the derived size).
#pragma once

#include <cstddef>
#include <new>

namespace engine::detail {

inline constexpr std::size_t kLargestPooled = 1024;

void* PoolAllocate(std::size_t size, std::size_t align);
void PoolFree(void* block, std::size_t size, std::size_t align) noexcept;

struct Pooled {
  static void* operator new(std::size_t size) { return PoolAllocate(size, alignof(std::max_align_t)); }
  static void* operator new(std::size_t size, std::align_val_t align) {
    return PoolAllocate(size, static_cast<std::size_t>(align));
  }
  static void operator delete(void* block, std::size_t size) noexcept {
    PoolFree(block, size, alignof(std::max_align_t));
  }
  static void operator delete(void* block, std::size_t size, std::align_val_t align) noexcept {
    PoolFree(block, size, static_cast<std::size_t>(align));
  }
};

}  // namespace engine::detail
