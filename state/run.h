// state/run: what one run of the game keeps outside any world, in one place.
//
// Contract
// - A run is one start of the game. The application begins it (BeginRun) before it builds its
//   world; a test or bench that plays several runs in one process begins each the same way.
//   BeginRun gives every value below what application start gives it: nothing selected, no
//   outcome, no score, nobody listening to the coin total, nothing warned about yet, no stand-in
//   store. Nothing else resets the run; scene changes never touch it.
// - The values that cross scene changes live here. CrossScene (state/progress.h) and the classes
//   the game's design gives them to (GameController::GameOver, AnimalAttack::Currentscore, the
//   selection screens' flags) name them as views: references bound once to this run's values.
// - Main thread only, like the worlds that read it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/listener_list.h"
#include "engine/prefs/prefs.h"

namespace state {

struct RunState {
  // Carried from one scene to the next.
  std::array<int, 4> selectionFlags{};  // dinoselect, bearselect, gorillaselect, tigerselect
  int gameOver = 0;                     // outcome: 0 none yet, 1 complete, 2 failed
  int propsScore = 0;                   // points from props this level
  int currentScore = 0;                 // points from prey this level

  engine::ListenerList<std::int32_t> coinListeners;  // state/coins.h
  std::set<std::string, std::less<>> warned;         // FirstTimeThisRun
  // The store in memory a world without the game's services is handed (state/store.h).
  std::unique_ptr<engine::prefs::PreferenceStore> standInStore;
};

// The process's run: one object for the whole process, its values this run's.
RunState& Run();
// Starts a new run: see the contract.
void BeginRun();
// True the first time this run asks about `what`, false after: one warning per value and run.
bool FirstTimeThisRun(std::string_view what);

}  // namespace state
