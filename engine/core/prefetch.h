// engine/core/prefetch: asks the processor for memory a loop will read a few steps later, so a
// walk over many separate allocations does not wait on each in turn. A hint only: it changes no
// result, and any address may be given (nothing is read from it).
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

inline constexpr std::size_t kCacheLine = 64;

// Every cache line that holds part of [first, first + bytes); nothing when bytes is 0.
inline void PrefetchLines(const void* first, std::size_t bytes) {
  if (bytes == 0) return;
  const auto begin = reinterpret_cast<std::uintptr_t>(first) & ~(kCacheLine - 1);
  const auto end = reinterpret_cast<std::uintptr_t>(first) + bytes;
  for (std::uintptr_t line = begin; line < end; line += kCacheLine) {
    __builtin_prefetch(reinterpret_cast<const void*>(line));
  }
}

}  // namespace engine
