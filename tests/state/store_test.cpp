// The one way to the preference store.
#include "state/store.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/detail/cached_store.h"
#include "engine/ui/ui.h"
#include "state/progress.h"
#include "state/services.h"
#include "tests/support/log_capture.h"

namespace {

using Commits = std::vector<std::vector<std::string>>;

// Keeps the keys of each commit.
class CommitLog final : public engine::prefs::detail::Backend {
 public:
  // Keeps a reference only, so the list must outlive the store that owns this backend. The tests
  // declare the list first for that reason.
  explicit CommitLog(Commits& commitsIn) : commits(commitsIn) {}
  Failure Commit(std::span<const engine::prefs::detail::Change> changes) override {
    // One entry is added per call, so the outer size counts commits and each inner list shows
    // which keys were written together, in order.
    std::vector<std::string>& keys = commits.emplace_back();
    for (const auto& change : changes) keys.emplace_back(change.key);
    // An empty failure tells the store that the commit succeeded.
    return std::nullopt;
  }

 private:
  Commits& commits;
};

struct Writer : engine::Behaviour {
  std::string key;
  // Finds the store through the world the component lives in, and writes on every frame.
  void Update() override { state::Prefs(*this).SetInt(key, 1); }
};

TEST(StatePrefs, IsTheWorldsStoreElseOneMemoryStoreWithOneError) {
  std::vector<std::string> errors;
  test::LogHook hook{[&](engine::log::Level level, std::string_view, std::string_view message) {
    if (level == engine::log::Level::Error) errors.emplace_back(message);
  }};
  engine::World bare;
  // This world has no game services, so the write goes to a fallback store. The read after it asks
  // again and must reach the same store, with the error logged on the first request only.
  state::Prefs(bare).SetInt("Earning", 7);
  EXPECT_EQ(state::Prefs(bare).GetInt("Earning"), 7);  // the fallback holds for the run
  EXPECT_EQ(errors.size(), 1u);

  const auto store = engine::prefs::MakeMemoryStore();
  engine::GameServices game{*store};
  engine::World world;
  world.GetServices().game = &game;
  EXPECT_EQ(&state::Prefs(world), store.get());
  // The 7 written above went to the fallback, so 0 here shows that the two stores share nothing.
  EXPECT_EQ(state::Prefs(world).GetInt("Earning"), 0);
}

TEST(StatePrefs, ALevelChoiceIsOneCommitOfTheLevelKeyAndTheMapFlagPair) {
  Commits commits;
  engine::prefs::detail::CachedStore store({}, std::make_unique<CommitLog>(commits));
  state::WriteLevelChoice(store, state::AnimalKind::Bear, state::Map::Village, 12);
  state::WriteLevelChoice(store, state::AnimalKind::Bear, state::Map::City, -1);
  // Both map flags are written with every choice, the chosen one as 1 and the other as 0. Choosing
  // Village and then City therefore ends with "bCity" 1 and "bRural" 0; a Village flag set alone
  // would lose to an older City flag, because City is tested first.
  EXPECT_EQ(commits, (Commits{{"bLevel_2", "bCity", "bRural"}, {"bLevel_1", "bCity", "bRural"}}));
  // Stored as given: the level set-up holds the value in range where it reads it.
  EXPECT_EQ(store.GetInt("bLevel_2"), 12);
  EXPECT_EQ(store.GetInt("bLevel_1"), -1);
  EXPECT_EQ(store.GetInt("bCity"), 1);
  EXPECT_EQ(store.GetInt("bRural"), 0);
}

TEST(StatePrefs, EachActionOfTheWorldIsOneCommit) {
  Commits commits;
  engine::prefs::detail::CachedStore store({}, std::make_unique<CommitLog>(commits));
  engine::GameServices game{store};
  engine::World world;
  world.GetServices().game = &game;
  // Without this each SetInt would be a commit of its own, as the last write of this test is. It
  // comes before the click and the frame whose writes it groups.
  state::CommitEachActionTogether(world, store);
  engine::Object& root = world.CreateObject("root");
  auto& button = root.AddComponent<engine::Button>();
  button.AddListener([&] { store.SetInt("Dino", 0); });
  button.AddListener([&] { store.SetInt("UnlocLeveld_1", 1); });

  ASSERT_TRUE(button.Click());
  // Two separate listeners wrote one key each, yet a single commit holds both, in the order the
  // listeners were added.
  EXPECT_EQ(commits, (Commits{{"Dino", "UnlocLeveld_1"}})) << "one click's handlers committed apart";

  // The keys are set after the components are added but before the frame runs, so each Update
  // writes under its own name.
  for (const char* key : {"dCity", "dRural"}) world.CreateObject(key, &root).AddComponent<Writer>().key = key;
  world.Frame(1.0f / 60);
  EXPECT_EQ(commits.back(), (std::vector<std::string>{"dCity", "dRural"})) << "one frame committed apart";
  store.SetInt("Earning", 5);  // outside any action: written through at once
  // Only the newest commit is compared. "Earning" stands alone in it, so nothing from the frame
  // was still waiting to be written.
  EXPECT_EQ(commits.back(), (std::vector<std::string>{"Earning"}));
}

}  // namespace
