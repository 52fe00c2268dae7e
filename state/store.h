// state/store: the one way a behaviour reaches the preference store.
//
// Contract
// - The application gives the world the game's services, the store among them, before any scene
//   is built (state/services.h); every behaviour reads and writes progress through Prefs(*this),
//   never by reaching into the services itself.
// - A world without the game's services is a wiring fault, not a player's: Prefs logs one error
//   for the run and hands out a store in memory, so the game plays as a fresh install that keeps
//   nothing.
// - Everything one player action writes is one commit: each behaviour entry that writes (a button
//   handler, an Awake or Start, a routine step, a reward) opens an Action first, so a crash leaves
//   the save as it was before the action or after it, never between two of its writes.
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

// Makes each action of `world` (World::ActionScope: a frame, a click) one transaction of `prefs`,
// for the life of the world: what several behaviours write for one click commits together. The
// store must outlive the world, as every service does.
void CommitEachActionTogether(engine::World& world, engine::prefs::PreferenceStore& prefs);

// The behaviour's store in one transaction until the returned scope ends; an Action inside
// another joins it. `const auto action = state::Action(*this);`
inline engine::prefs::Transaction Action(const engine::Component& behaviour) {
  return engine::prefs::Transaction(Prefs(behaviour));
}

}  // namespace state
