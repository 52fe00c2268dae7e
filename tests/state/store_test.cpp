// The one way to the preference store.
#include "state/store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

// A world without a store gets a fallback that keeps its values between calls, so the 7 is read
// back and two calls log one error.
TEST(StatePrefs, IsTheWorldsStoreElseOneMemoryStoreWithOneError) {
  std::vector<std::string> errors;
  engine::log::SetCapture([&](engine::log::Level level, std::string_view, std::string_view message) {
    if (level == engine::log::Level::Error) errors.emplace_back(message);
  });
  engine::World bare;
  state::Prefs(bare).SetInt("Earning", 7);
  EXPECT_EQ(state::Prefs(bare).GetInt("Earning"), 7);  // the fallback holds for the run
  EXPECT_EQ(errors.size(), 1u);

  const auto store = engine::prefs::MakeMemoryStore();
  engine::World world;
  // The world gets a plain pointer, so the store is declared first and outlives it. Reading 0
  // shows that the fallback's 7 does not reach a provided store.
  world.Provide<engine::prefs::PreferenceStore>(store.get());
  EXPECT_EQ(&state::Prefs(world), store.get());
  EXPECT_EQ(state::Prefs(world).GetInt("Earning"), 0);
  engine::log::SetCapture({});
}

}  // namespace
