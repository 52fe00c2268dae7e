#include "state/store.h"

#include "engine/core/log.h"

namespace state {

engine::prefs::PreferenceStore& Prefs(const engine::World& world) {
  if (auto* store = world.Service<engine::prefs::PreferenceStore>()) return *store;
  // Per process: whatever this run sets without a store is lost with it, as the log says.
  static const auto fallback = [] {
    engine::log::Error("STATE", "the world provides no preference store; progress of this run is not kept");
    return engine::prefs::MakeMemoryStore();
  }();
  return *fallback;
}

}  // namespace state
