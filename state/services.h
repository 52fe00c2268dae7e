// state/services: the game's own services, carried in the world's game slot
// (engine::Services::game, engine/core/services.h).
//
// Contract
// - The application fills the slot before the first scene is built, with a GameServices that
//   outlives the world (world.GetServices().game = &services); so does a test fixture.
// - The preference store is required: a GameServices has one from its construction on. The debug
//   switches are what the command line turned on for a tester; left as made, every switch is
//   off, as in the shipped game.
// - A world without the game's services (an engine test, a tool that draws models) builds the
//   engine side of a scene only: a scene builder skips what needs the store (StoreOf reads null),
//   and state::Prefs hands out a store in memory with one error (state/store.h).
#pragma once

#include "engine/core/world.h"
#include "engine/prefs/prefs.h"

namespace state {

struct DebugSwitches {
  bool calendarDebug = false;  // shows the daily reward calendar's debug panel (--calendar-debug)
};

}  // namespace state

namespace engine {

struct GameServices {
  prefs::PreferenceStore& prefs;  // the player's save
  state::DebugSwitches debugSwitches;
};

}  // namespace engine

namespace state {

// The world's preference store, or nullptr in a world without the game's services.
inline engine::prefs::PreferenceStore* StoreOf(const engine::World& world) {
  engine::GameServices* game = world.GetServices().game;
  return game ? &game->prefs : nullptr;
}

}  // namespace state
