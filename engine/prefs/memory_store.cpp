/*
 * Builds a cached store that starts empty and has no backend.
 */
#include "engine/prefs/detail/cached_store.h"

namespace engine::prefs {

std::unique_ptr<PreferenceStore> MakeMemoryStore() {
  return std::make_unique<detail::CachedStore>(detail::ValueMap{}, nullptr);
}

}  // namespace engine::prefs
