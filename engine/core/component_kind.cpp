#include "engine/core/component_kind.h"

#include <array>
#include <atomic>
#include <mutex>
#include <utility>

#include "engine/core/log.h"

namespace engine::detail {
namespace {

// Far more concrete component types than a game has; entries never move once written, so a kind
// is read without a lock by whoever holds a component of it.
constexpr std::size_t kMaxKinds = 4096;

struct Kinds {
  std::mutex registering;
  std::atomic<std::size_t> count{1};  // entry 0 is the unknown kind
  bool fullReported = false;
  std::array<ComponentKind, kMaxKinds> entries{};
};
Kinds& Table() {
  static Kinds kinds;
  return kinds;
}

}  // namespace

KindId RegisterKind(ComponentKind kind) {
  Kinds& kinds = Table();
  std::lock_guard hold(kinds.registering);
  const std::size_t id = kinds.count.load(std::memory_order_relaxed);
  if (id == kMaxKinds) {
    if (!std::exchange(kinds.fullReported, true))
      log::Error("CORE", "more than ", kMaxKinds - 1, " component types: the rest cannot be copied");
    return 0;
  }
  kinds.entries[id] = kind;
  kinds.count.store(id + 1, std::memory_order_release);
  return static_cast<KindId>(id);
}

const ComponentKind& KindOf(KindId id) {
  Kinds& kinds = Table();
  return id < kinds.count.load(std::memory_order_acquire) ? kinds.entries[id] : kinds.entries[0];
}

}  // namespace engine::detail
