/*
 * Checks that the state lasting one run lives in a single object and that BeginRun returns it to
 * its start. A table pairs each way of changing the run with a test that the change is gone; the
 * other tests check that the cross-scene names refer to the run's own fields and that a
 * once-per-run text counts as new after a restart. Since this state outlasts a test, each one ends
 * by beginning a new run.
 */
#include "state/run.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/world.h"
#include "state/coins.h"
#include "state/progress.h"
#include "state/store.h"
#include "tests/support/log_capture.h"

namespace {

// A run changed in every way it can be: what BeginRun must undo.
struct Change {
  const char* what;
  std::function<void()> make;
  // For a warning this cannot be read from a field: the entry provokes the same warning again and
  // expects it to be logged once more.
  std::function<bool()> undone;  // true once the run is as application start gives it
};

TEST(Run, BeginRunGivesEveryValueItsStart) {
  const test::QuietLog quiet;
  const auto prefs = engine::prefs::MakeMemoryStore();
  prefs->SetInt(state::keys::kEarning, -5);  // read as 0, with one warning per run
  // Declared outside the table so that the subscription is still held when the run restarts. It
  // must then report that it no longer listens because of BeginRun, not because it was destroyed.
  engine::Subscription heard;
  const engine::World bare;
  engine::prefs::PreferenceStore* standIn = nullptr;
  const std::vector<Change> changes = {
      {"a selection", [] { state::SelectionFlag(state::AnimalKind::Gorilla) = 1; },
       [] { return !state::FirstSelectedKind(); }},
      {"the outcome", [] { state::CrossScene::gameOver = 2; },
       [] { return state::CrossScene::gameOver == 0; }},
      {"the scores", [] { state::CrossScene::propsScore = state::CrossScene::currentScore = 7; },
       [] { return state::CrossScene::propsScore == 0 && state::CrossScene::currentScore == 0; }},
      {"a coin listener", [&] { heard = state::ListenToCoins([](std::int32_t) {}); },
       [&] { return !heard.Listening() && state::Run().coinListeners.Empty(); }},
      {"a warning given", [&] { state::Coins(*prefs); },
       [&] {
         test::LogCapture log{engine::log::Level::Warning};
         state::Coins(*prefs);
         return log.Count("is outside") == 1;
       }},
      {"the stand-in store", [&] { standIn = &state::Prefs(bare); },
       [&] { return !state::Run().standInStore; }},
  };
  for (const Change& change : changes) {
    // Starts each entry from a fresh run, so that an earlier change cannot affect the result of a
    // later one.
    state::BeginRun();
    change.make();
    state::BeginRun();
    EXPECT_TRUE(change.undone()) << change.what << " outlived the run";
  }
  // Only shows that the entry did obtain a store. That store went with its run, so the pointer
  // must not be followed here.
  EXPECT_NE(standIn, nullptr);
  state::BeginRun();
}

TEST(Run, TheCrossSceneValuesAreTheRunsOwn) {
  EXPECT_EQ(&state::CrossScene::gameOver, &state::Run().gameOver);
  EXPECT_EQ(&state::CrossScene::propsScore, &state::Run().propsScore);
  EXPECT_EQ(&state::CrossScene::currentScore, &state::Run().currentScore);
  // Selection flags are indexed in kind order, Dino, Bear, Gorilla, Tiger, which puts Tiger at 3.
  EXPECT_EQ(&state::SelectionFlag(state::AnimalKind::Tiger), &state::Run().selectionFlags[3]);
  state::BeginRun();
  // The cross-scene names are bound to addresses, so a restart has to reset the fields where they
  // are.
  EXPECT_EQ(&state::CrossScene::gameOver, &state::Run().gameOver) << "a new run keeps the views bound";
}

TEST(Run, EachValueIsWarnedAboutOnceARun) {
  state::BeginRun();
  EXPECT_TRUE(state::FirstTimeThisRun("x"));
  EXPECT_FALSE(state::FirstTimeThisRun("x"));
  EXPECT_TRUE(state::FirstTimeThisRun("y"));
  state::BeginRun();
  EXPECT_TRUE(state::FirstTimeThisRun("x"));
  state::BeginRun();
}

}  // namespace
