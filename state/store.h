// state/store: the one way a behaviour reaches the preference store.
//
// Contract
// - The application provides the store as a world service before any scene is built
//   (world.Provide<engine::prefs::PreferenceStore>(&store)); every behaviour reads and writes
//   progress through Prefs(*this), never by looking the service up itself.
// - A world without a store is a wiring fault, not a player's: Prefs logs one error for the run
//   and hands out a store in memory, so the game plays as a fresh install that keeps nothing.
// - Main thread only, like the store.
#pragma once

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"

namespace state {

engine::prefs::PreferenceStore& Prefs(const engine::World& world);
inline engine::prefs::PreferenceStore& Prefs(const engine::Component& behaviour) {
  return Prefs(behaviour.GetWorld());
}

}  // namespace state
