// The level result screen: reward, level advance, events, buttons and the banner.
#include "menus/game_over.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>
#include <vector>

#include "menus/result_breakdown.h"
#include "tests/menus/menu_world.h"

namespace {

using state::AnimalKind;
using state::Map;
using test::Active;
using test::MenuWorld;
using test::Text;

// Records the keys of every integer write, in order, over a memory store.
class RecordingStore final : public engine::prefs::PreferenceStore {
 public:
  // Holds keys only, in call order and with repeats. String writes and deletions pass through to
  // the inner store without a trace here.
  std::vector<std::string> intWrites;
  std::int32_t GetInt(std::string_view key) const override { return inner->GetInt(key); }
  void SetInt(std::string_view key, std::int32_t value) override {
    intWrites.emplace_back(key);
    inner->SetInt(key, value);
  }
  std::string GetString(std::string_view key) const override { return inner->GetString(key); }
  void SetString(std::string_view key, std::string_view value) override { inner->SetString(key, value); }
  bool HasKey(std::string_view key) const override { return inner->HasKey(key); }
  void DeleteKey(std::string_view key) override { inner->DeleteKey(key); }
  std::vector<engine::prefs::Entry> List() const override { return inner->List(); }

 private:
  std::unique_ptr<engine::prefs::PreferenceStore> inner = engine::prefs::MakeMemoryStore();
};

// A world whose ad service has started, and a result screen shown on demand.
struct ResultRun {
  MenuWorld menu;
  // Must stay below menu. Members are initialised in the order of their declaration, and this
  // reference is taken from menu.prefs.
  engine::prefs::PreferenceStore& prefs = *menu.prefs;

  ResultRun() { test::RunFrames(menu.world, 1); }

  // The kind played and its map, as the level selection left them.
  void Played(AnimalKind kind, Map map, int level, int unlocked) {
    // Sets the flag of this kind and leaves the others as they are, so a second call with another
    // kind would leave both selected.
    state::SelectionFlag(kind) = 1;
    // Writes the flag of each map, so exactly one is 1 even if an earlier call chose the other.
    for (Map each : state::kAllMaps) prefs.SetInt(state::MapFlagKey(kind, each), each == map ? 1 : 0);
    prefs.SetInt(state::LevelKey(kind, map), level);
    prefs.SetInt(state::UnlockKey(kind, map), unlocked);
  }

  // Places the outcome and both scores before the screen is built, then runs the frame in which
  // the screen pays and picks its panel. Outcome 1 brings up CompletePanel and 2 brings up
  // FailPanel. A repeated call adds another screen to the same world, and a completed one pays
  // again.
  GameOver& Show(int outcome, int propsScore = 0, int preyScore = 0) {
    state::CrossScene::gameOver = outcome;
    state::CrossScene::propsScore = propsScore;
    state::CrossScene::currentScore = preyScore;
    GameOver& screen = menu.Build([](engine::World& w) -> GameOver& {
      engine::Object& root = w.CreateObject("GameOver");
      GameOver& s = root.AddComponent<GameOver>();
      // The panels, the Next button and the overlay are built hidden, so one that is found active
      // was shown by the screen.
      s.CompletePanel = MenuWorld::Make(w, "CompletePanel", &root, false);
      s.FailPanel = MenuWorld::Make(w, "FailPanel", &root, false);
      s.Nextbutton = MenuWorld::Make(w, "Next", &root, false);
      s.Loading = MenuWorld::Make(w, "Loading", &root, false);
      s.Score = MenuWorld::Label(w, "Score", &root);
      return s;
    });
    test::RunFrames(menu.world, 1);
    return screen;
  }
};

// Gives the TEST_F bodies menu, prefs, Played and Show as their own members. The table test below
// makes a plain ResultRun for each row instead.
struct ResultScreen : ::testing::Test, ResultRun {};

TEST(ResultScreenReward, ACompletedLevelPaysAdvancesAndUnlocksOnlyFromTheHighestLevel) {
  struct Case {
    AnimalKind kind;
    Map map;
    int level, unlocked;  // before
    int levelAfter, unlockedAfter;
    bool nextShown;
    std::string event;
  };
  // Levels count from 0, and an unlock count of n opens levels 0 to n - 1. The unlock key rises
  // only when the finished level was the highest open one: level 3 with 4 unlocked gives 5, while
  // level 1 with 6 unlocked stays at 6. The event carries the level after the advance, so
  // finishing level 3 reports 4. Next is hidden once the new level is 10.
  const Case cases[] = {
      {AnimalKind::Dino, Map::City, 3, 4, 4, 5, true, "dinocity_cmp4"},           // the highest unlocked
      {AnimalKind::Bear, Map::Village, 1, 6, 2, 6, true, "bearvilg_cmp2"},        // an earlier level again
      {AnimalKind::Gorilla, Map::City, 8, 9, 9, 10, true, "gorllacity_cmp9"},     // Next leads to level 9
      {AnimalKind::Tiger, Map::Village, 9, 10, 10, 11, false, "tigervil_cmp10"},  // the last of the map
      {AnimalKind::Tiger, Map::City, 9, 10, 10, 11, false, "tigercity_cmp10"},
  };
  for (const Case& c : cases) {
    // A new run for each row, so that events, keys and the total of one row do not reach the next.
    ResultRun run;
    run.prefs.SetInt("Earning", 100);
    run.Played(c.kind, c.map, c.level, c.unlocked);
    GameOver& screen = run.Show(1, 7, 5);
    const std::string label = std::string(state::Info(c.kind).name) + " level " + std::to_string(c.level);
    // 500 fixed + 7 for props + 5 for prey = 512, and with the 100 already stored the total
    // becomes 612.
    EXPECT_EQ(Text(screen.Score), "512") << label;
    EXPECT_EQ(run.prefs.GetInt("Earning"), 612) << label;
    EXPECT_EQ(run.prefs.GetInt(state::LevelKey(c.kind, c.map)), c.levelAfter) << label;
    EXPECT_EQ(run.prefs.GetInt(state::UnlockKey(c.kind, c.map)), c.unlockedAfter) << label;
    EXPECT_EQ(Active(screen.Nextbutton), c.nextShown) << label;
    EXPECT_TRUE(Active(screen.CompletePanel)) << label;
    EXPECT_FALSE(Active(screen.FailPanel)) << label;
    EXPECT_EQ(run.menu.Events(), std::vector<std::string>{c.event}) << label;
  }
}

TEST_F(ResultScreen, TheRewardAlwaysHoldsTheFixed500AndSaturates) {
  Played(AnimalKind::Dino, Map::City, 0, 1);
  EXPECT_EQ(Text(Show(1).Score), "500");
  EXPECT_EQ(prefs.GetInt("Earning"), 500);

  prefs.SetInt("Earning", INT_MAX - 10);
  // Two sums are at their limit here. The reward itself would overflow with both scores at
  // INT_MAX, and so would adding it to a total that is only 10 below.
  GameOver& big = Show(1, INT_MAX, INT_MAX);
  EXPECT_EQ(Text(big.Score), std::to_string(INT_MAX));
  EXPECT_EQ(prefs.GetInt("Earning"), INT_MAX);
}

TEST_F(ResultScreen, WithNoSelectedKindOrMapThePayStaysAndTheAdvanceIsSkipped) {
  // A known level in a key that the advance would raise if it took Dino and City by default. It
  // must still read 2 after both screens.
  prefs.SetInt("dLevel_1", 2);
  GameOver& noKind = Show(1);
  EXPECT_EQ(prefs.GetInt("Earning"), 500);
  EXPECT_TRUE(Active(noKind.CompletePanel));
  EXPECT_TRUE(Active(noKind.Nextbutton));
  EXPECT_EQ(prefs.GetInt("dLevel_1"), 2);

  state::SelectionFlag(AnimalKind::Dino) = 1;  // selected, but no map chosen
  Show(1);
  EXPECT_EQ(prefs.GetInt("Earning"), 1000);
  EXPECT_EQ(prefs.GetInt("dLevel_1"), 2);
  // Other events may be present; only the completion events, whose names contain _cmp, must be
  // missing.
  for (const std::string& event : menu.Events()) EXPECT_EQ(event.find("_cmp"), std::string::npos) << event;
}

TEST_F(ResultScreen, AFailedLevelChangesNoKeyAndRestartLowersNone) {
  Played(AnimalKind::Gorilla, Map::Village, 4, 5);
  prefs.SetInt("Earning", 30);
  // With 40 and 40 a payment would come to 580, so a total still at 30 shows that a failure pays
  // nothing at all.
  GameOver& screen = Show(2, 40, 40);
  EXPECT_TRUE(Active(screen.FailPanel));
  EXPECT_FALSE(Active(screen.CompletePanel));
  EXPECT_FALSE(Active(screen.Nextbutton));
  EXPECT_EQ(menu.Events().back(), "fail");
  EXPECT_EQ(prefs.GetInt("Earning"), 30);
  // The failure did not advance the level, so lowering it here would replay level 3 and not the
  // failed level 4.
  screen.Restart();
  EXPECT_EQ(prefs.GetInt("gLevel_2"), 4);
  EXPECT_EQ(prefs.GetInt("UnlocLevelg_2"), 5);
  EXPECT_TRUE(Active(screen.Loading));
}

TEST(ResultScreenRestart, LowersTheEightLevelKeysInTheirOrderAndReplaysTheFinishedLevel) {
  MenuWorld menu;
  auto recording = std::make_unique<RecordingStore>();
  RecordingStore& store = *recording;
  engine::GameServices recorded{store};
  // The world is pointed at services over the recording store, which are locals of this test. The
  // last line of the test puts the usual ones back.
  menu.world.GetServices().game = &recorded;
  test::RunFrames(menu.world, 1);
  state::SelectionFlag(AnimalKind::Bear) = 1;
  store.SetInt("bCity", 1);
  store.SetInt("bLevel_1", 3);
  store.SetInt("UnlocLevelb_1", 4);
  state::CrossScene::gameOver = 1;
  // Nothing is wired to this screen, neither panels nor label nor overlay; the test looks only at
  // the store and the scene change.
  GameOver& screen = menu.Build(
      [](engine::World& w) -> GameOver& { return w.CreateObject("GameOver").AddComponent<GameOver>(); });
  test::RunFrames(menu.world, 1);
  EXPECT_EQ(store.GetInt("bLevel_1"), 4);

  // Finishing the level has already written integer keys, so the list is emptied to leave only the
  // writes of Restart.
  store.intWrites.clear();
  screen.Restart();
  // Restart lowers the level keys of all four kinds, not just the one played, and writes no other
  // integer key. The comparison is exact, so a changed order or an extra write fails it.
  EXPECT_EQ(store.intWrites, (std::vector<std::string>{"dLevel_1", "dLevel_2", "tLevel_1", "tLevel_2",
                                                       "gLevel_1", "gLevel_2", "bLevel_1", "bLevel_2"}));
  EXPECT_EQ(store.GetInt("bLevel_1"), 3);       // the finished level again
  EXPECT_EQ(store.GetInt("UnlocLevelb_1"), 5);  // the next one stays unlocked
  EXPECT_EQ(store.GetInt("dLevel_2"), -1);      // never written: 0 goes to -1
  test::RunSeconds(menu.world, 3.1);
  EXPECT_EQ(menu.builds["GamePlay"], 1);
  // The local services and the store are destroyed before menu, which was declared first. Without
  // this line the world would hold a dangling pointer while it is torn down.
  menu.world.GetServices().game = &menu.game;
}

TEST_F(ResultScreen, NextAndHomeShowTheOverlayAndChangeSceneThreeSecondsLater) {
  struct Case {
    // A pointer to the member function lets one body press either button.
    void (GameOver::*press)();
    const char* scene;
  };
  for (const Case& c : {Case{&GameOver::Next, "GamePlay"}, Case{&GameOver::Home, "MainMenu"}}) {
    MenuWorld fresh;
    test::RunFrames(fresh.world, 1);
    state::CrossScene::gameOver = 1;
    GameOver& screen = fresh.Build([](engine::World& w) -> GameOver& {
      engine::Object& root = w.CreateObject("GameOver");
      GameOver& s = root.AddComponent<GameOver>();
      s.Loading = MenuWorld::Make(w, "Loading", &root, false);
      return s;
    });
    test::RunFrames(fresh.world, 1);
    (screen.*c.press)();
    EXPECT_TRUE(Active(screen.Loading));
    // 2.9 seconds and then 0.2 more enclose the three second delay, with room for the length of a
    // frame.
    test::RunSeconds(fresh.world, 2.9);
    EXPECT_EQ(fresh.builds[c.scene], 0) << c.scene;
    test::RunSeconds(fresh.world, 0.2);
    EXPECT_EQ(fresh.builds[c.scene], 1) << c.scene;
  }
}

TEST_F(ResultScreen, TheBannerIsShownOnEveryStartWhateverTheOutcome) {
  test::RunSeconds(menu.world, 5);  // the service has created its banner, hidden
  // The same banner object is kept through the loop, so its visible flag can be watched across
  // several screens.
  auto banner = menu.sdks.ads.LastBanner(test::kBannerUnit);
  ASSERT_TRUE(banner);
  for (int outcome : {1, 2, 0}) {
    // Hidden again before each screen, so that a visible banner can only be the work of that Show.
    // Outcome 0 is neither a completed nor a failed level.
    menu.ads->HideBannerAd();
    ASSERT_FALSE(banner->visible);
    Show(outcome);
    EXPECT_TRUE(banner->visible) << outcome;
  }
}

TEST_F(ResultScreen, ItsEventButtonForwardsTheTextAndItsLinkOpensThePage) {
  GameOver& screen = Show(2);
  // The trailing space belongs to the test: the text must arrive exactly as it was given, without
  // trimming.
  screen.Analytics_Logevent("share pressed ");
  EXPECT_EQ(menu.Events().back(), "share pressed ");
  screen.Refrence("https://example.org/more-games");
  EXPECT_EQ(menu.openedPages, std::vector<std::string>{"https://example.org/more-games"});
}

}  // namespace

namespace {

TEST(ResultBreakdown, CountsThePreyThePropsAndTheBonusUpInTurnAndLandsOnEach) {
  // The scores live outside the world and would outlast it, so the run is begun anew here, before
  // they are set, and once more at the end of the test.
  state::BeginRun();
  state::CrossScene::currentScore = 40;
  state::CrossScene::propsScore = 13;
  engine::World world;
  engine::Object& rows = world.CreateObject("Breakdown");
  auto& breakdown = rows.AddComponent<ResultBreakdown>();
  std::array<engine::TextLabel*, 3> labels{};
  for (std::size_t i = 0; i < labels.size(); ++i) {
    labels[i] = &world.CreateObject("Value", &rows).AddComponent<engine::TextLabel>();
    // The position in values decides what a label counts: 0 the prey, 1 the props and 2 the fixed
    // bonus, the same order as in Totals().
    breakdown.values[i] = engine::Ref<engine::TextLabel>(*labels[i]);
  }
  test::RunFrames(world, 1);
  EXPECT_EQ(breakdown.Totals(), (std::array<int, 3>{40, 13, GameOver::kFixedReward}));
  // Half of one count is long enough for the first row to have left 0 and too short for it to
  // reach 40, while the second row has not begun.
  test::RunSeconds(world, ResultBreakdown::kCountSeconds / 2);
  const int halfway = std::stoi(labels[0]->text);
  EXPECT_GT(halfway, 0);
  EXPECT_LT(halfway, 40) << "still counting";
  EXPECT_EQ(labels[1]->text, "0") << "the props wait for the prey";
  // Three rows that count one after another need three times kCountSeconds. With the half already
  // spent, this runs past the end of the last one.
  test::RunSeconds(world, ResultBreakdown::kCountSeconds * 3);
  EXPECT_EQ(labels[0]->text, "40");
  EXPECT_EQ(labels[1]->text, "13");
  EXPECT_EQ(labels[2]->text, "500");
  EXPECT_EQ(state::CrossScene::currentScore, 40) << "read, never written";
  state::BeginRun();
}

}  // namespace
