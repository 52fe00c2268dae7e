#include "engine/core/pool.h"

#include <atomic>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_POOL_USES_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_POOL_USES_HEAP 1
#endif
#endif

namespace engine::detail {

#if defined(ENGINE_POOL_USES_HEAP)

void* PoolAllocate(std::size_t size, std::size_t align) {
  return ::operator new(size, std::align_val_t(align));
}

void PoolFree(void* block, std::size_t size, std::size_t align) noexcept {
  // The sized form lets the sanitizer check the size; clang before 16 leaves it out by default.
#if defined(__cpp_sized_deallocation)
  ::operator delete(block, size, std::align_val_t(align));
#else
  (void)size;
  ::operator delete(block, std::align_val_t(align));
#endif
}

#else

namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kMaxAlign = 64;
constexpr std::size_t kClasses = kLargestPooled / kGranule;
constexpr std::size_t kSlabBytes = 64 * 1024;

// Every slab ever made, so each stays reachable after the thread that made it ends.
struct SlabHeader {
  SlabHeader* next;
};
std::atomic<SlabHeader*> allSlabs{nullptr};

// Overlays the first bytes of a freed block, so the list costs no memory; even the smallest block,
// 16 bytes, holds the pointer.
struct FreeBlock {
  FreeBlock* next;
};

// One per block size and thread; plain data, so a thread's table needs no destructor.
struct SizeClass {
  FreeBlock* freeBlocks;
  char* next;  // the unused rest of the newest slab
  char* end;
};
thread_local SizeClass classes[kClasses];

bool FitsPool(std::size_t size, std::size_t align) { return size <= kLargestPooled && align <= kMaxAlign; }

// Sizes that are multiples of the alignment keep every block of a 64-aligned slab aligned.
std::size_t BlockSize(std::size_t size, std::size_t align) {
  // With alignment 16, 40 bytes become 48; with alignment 64 they become 64. Size 0 still gets 16.
  const std::size_t step = align > kGranule ? align : kGranule;
  const std::size_t rounded = (size + step - 1) / step * step;
  return rounded == 0 ? kGranule : rounded;
}

void NewSlab(SizeClass& sizeClass) {
  void* memory = std::aligned_alloc(kMaxAlign, kSlabBytes);
  if (!memory) throw std::bad_alloc();
  auto* header = static_cast<SlabHeader*>(memory);
  header->next = allSlabs.load(std::memory_order_relaxed);
  // A failed exchange reloads header->next with the current head, so the empty body retries
  // correctly.
  while (!allSlabs.compare_exchange_weak(header->next, header, std::memory_order_release,
                                         std::memory_order_relaxed)) {
  }
  // The header takes a full 64 bytes to keep the first block 64-aligned.
  sizeClass.next = static_cast<char*>(memory) + kMaxAlign;
  sizeClass.end = static_cast<char*>(memory) + kSlabBytes;
}

}  // namespace

void* PoolAllocate(std::size_t size, std::size_t align) {
  if (!FitsPool(size, align)) return ::operator new(size, std::align_val_t(align));
  const std::size_t blockSize = BlockSize(size, align);
  SizeClass& sizeClass = classes[blockSize / kGranule - 1];
  if (FreeBlock* reused = sizeClass.freeBlocks) {
    sizeClass.freeBlocks = reused->next;
    return reused;
  }
  // A fresh class has both pointers null, so the difference is 0 and the first request makes a
  // slab.
  if (static_cast<std::size_t>(sizeClass.end - sizeClass.next) < blockSize) NewSlab(sizeClass);
  void* block = sizeClass.next;
  sizeClass.next += blockSize;
  return block;
}

void PoolFree(void* block, std::size_t size, std::size_t align) noexcept {
  if (!block) return;
  if (!FitsPool(size, align)) return ::operator delete(block, size, std::align_val_t(align));
  SizeClass& sizeClass = classes[BlockSize(size, align) / kGranule - 1];
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = sizeClass.freeBlocks;
  sizeClass.freeBlocks = freed;
}

#endif

}  // namespace engine::detail
