// The menus' logic per frame: a "MainMenu" with the four selection screens, the four level
// selections and the daily reward calendar live, on the engine runtime's systems (no renderer);
// and one calendar check (the stored time parsed, the day worked out).
//
//   build/release/bench/menus/menus_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/clock/clock.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/runtime.h"
#include "menus/menus.h"
#include "state/services.h"

namespace {

using ObjectRef = engine::Ref<engine::Object>;

// Member order matters: game holds a reference to the store behind prefs, and world is a reference
// into runtime. Destruction runs in reverse, so the runtime and its world go before the clock,
// game and prefs that its services point to.
struct MenuScene {
  std::unique_ptr<engine::prefs::PreferenceStore> prefs = engine::prefs::MakeMemoryStore();
  engine::GameServices game{*prefs};
  engine::ManualClock clock{engine::MakeLocalTime(2026, 12, 23, 12, 0, 0)};
  engine::Runtime runtime;
  engine::World& world = runtime.GetWorld();
  // Counts buttons, text labels and menu panels. The plain objects from Make, such as models,
  // tiles and button children, are left out.
  int widgets = 0;

  MenuScene() {
    world.GetServices().game = &game;
    world.GetServices().clock = &clock;
    // The clock starts at 12:00, so the stored time is 09:00 on the same day and the calendar
    // check has a real time to parse.
    prefs->SetString(DailyRewards::kLastRewardTimeKey,
                     engine::FormatRoundTrip(clock.Now() + std::chrono::hours(-3)));
    // Stays open to the end of the constructor, so every object below is created inside it.
    engine::World::BuildScope scope(world);
    engine::Object& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    BuildMenu(canvas);
    AddSelection<DinoSelection>(canvas, &DinoSelection::Dino, &DinoSelection::DinoPrice);
    AddSelection<BearSelection>(canvas, &BearSelection::Bear, &BearSelection::BearPrice);
    AddSelection<GorillaSelection>(canvas, &GorillaSelection::Gorilla, &GorillaSelection::GorillaPrice);
    AddSelection<TigerSelection>(canvas, &TigerSelection::Tiger, &TigerSelection::TigerPrice);
    AddLevels(canvas.AddComponent<LevelSelection_dino>(), canvas);
    AddLevels(canvas.AddComponent<LevelSelection_bear>(), canvas);
    AddLevels(canvas.AddComponent<LevelSelection_gorilla>(), canvas);
    AddLevels(canvas.AddComponent<LevelSelection_tiger>(), canvas);
    BuildCalendar(canvas);
  }

  // The active flag is set before any component is added, so an object asked for as inactive is
  // already so when its rectangle arrives.
  ObjectRef Make(const std::string& name, engine::Object& parent, bool active = true) {
    engine::Object& object = world.CreateObject(name, &parent);
    object.SetActive(active);
    object.AddComponent<engine::UiRect>(engine::UiRect::Fixed({0.5f, 0.5f}, {0, 0}, {100, 60}));
    return ObjectRef(object);
  }
  // Child names are the button's name plus an index: "Select" with one child gets "Select0",
  // "City" with two gets "City0" and "City1".
  engine::Ref<engine::Button> Button(const std::string& name, engine::Object& parent, int children = 0) {
    ObjectRef object = Make(name, parent);
    for (int i = 0; i < children; ++i) Make(name + std::to_string(i), *object);
    ++widgets;
    return engine::Ref<engine::Button>(object->AddComponent<engine::Button>());
  }
  engine::Ref<engine::TextLabel> Label(const std::string& name, engine::Object& parent) {
    ++widgets;
    return engine::Ref<engine::TextLabel>(Make(name, parent)->AddComponent<engine::TextLabel>());
  }

  // Walks a list of member pointers, so one loop creates each panel and stores it in its own
  // field. A new panel field must be added to the list to be filled.
  void BuildMenu(engine::Object& canvas) {
    MenuManager& m = canvas.AddComponent<MenuManager>();
    for (ObjectRef MenuManager::*panel :
         {&MenuManager::MainMenu, &MenuManager::Tutorial, &MenuManager::AnimalSelection,
          &MenuManager::ExitPanel, &MenuManager::AnimalPack, &MenuManager::Adevertisement,
          &MenuManager::loading, &MenuManager::loading1}) {
      m.*panel = Make("Panel", canvas);
      (m.*panel)->AddComponent<engine::Panel>();
      ++widgets;
    }
  }

  // The screens name their model list and price label differently, so those two come in as member
  // pointers; the other fields have the same name in each Screen.
  template <class Screen>
  void AddSelection(engine::Object& canvas, std::vector<ObjectRef> Screen::*models,
                    engine::Ref<engine::TextLabel> Screen::*price) {
    ObjectRef root = Make("Selection", canvas);
    Screen& s = root->AddComponent<Screen>();
    // Four inactive models go with the four prices below; keep the two lists the same length.
    for (int i = 0; i < 4; ++i) (s.*models).push_back(Make("Model", *root, false));
    s.Price = {0, 500, 1000, 2000};
    s.StorePanel = Make("Store", *root, false);
    s.Leftbutton = Button("Left", *root);
    s.RightButton = Button("Right", *root);
    s.BuyButton = Button("Buy", *root);
    s.SelectButton = Button("Select", *root, 1);
    s.TotalEarning = Label("Total", *root);
    s.*price = Label("Price", *root);
  }

  // Takes the base class, so one function fills all four level selections. The component itself
  // sits on the canvas, while its buttons hang under a separate "Levels" object.
  void AddLevels(menus::LevelSelectionScreen& panel, engine::Object& canvas) {
    ObjectRef root = Make("Levels", canvas);
    for (int i = 0; i < state::kLevelsPerMap; ++i) {
      panel.levelButton_1.push_back(Button("City", *root, 2));
      panel.levelButton_2.push_back(Button("Village", *root, 2));
    }
    panel.loading = Make("Loading", *root, false);
  }

  void BuildCalendar(engine::Object& canvas) {
    ObjectRef root = Make("Calendar", canvas);
    DailyRewards& rewards = root->AddComponent<DailyRewards>();
    DailyRewardsInterface& panel = root->AddComponent<DailyRewardsInterface>();
    panel.buttonClaim = Button("Claim", *root);
    panel.textTimeDue = Label("Due", *root);
    panel.TotalEarning = Label("Total", *root);
    // Reward and tile are appended in the same pass, so index day - 1 means the same day in both
    // lists: day 1 pays 100, day 7 pays 700.
    for (int day = 1; day <= 7; ++day) {
      rewards.rewards.push_back({"coins", 100 * day});
      ObjectRef tileObject = Make("Day", *root);
      DailyRewardUI& tile = tileObject->AddComponent<DailyRewardUI>();
      tile.textDay = Label("Day", *tileObject);
      tile.textReward = Label("Reward", *tileObject);
      tile.UnclaimAvailable = Make("Available", *tileObject, false);
      tile.Claimed = Make("Claimed", *tileObject, false);
      panel.dailyRewardsUI.emplace_back(tile);
    }
  }
};

void MainMenuFrame(benchmark::State& state) {
  MenuScene scene;
  scene.world.Frame(1.0f / 60.0f);  // set-up and starts
  // Read after the first frame, once set-up and starts have run.
  DinoSelection& dino = *DinoSelection::Instance;
  std::uint64_t frame = 0;
  for (auto _ : state) {
    scene.clock.Advance(std::chrono::milliseconds(16));
    // A browse press every frame: the arrows' refresh reads the store and rewrites the labels.
    if (++frame % 2 == 0) {
      // The counter is raised before the test, so the first iteration (1) presses Prev and the
      // second (2) presses next.
      dino.nextDinobutt_();
    } else {
      dino.PrevDinobutt_();
    }
    scene.world.Frame(1.0f / 60.0f);
  }
  // Comes to 49 plus 8 for each level of a map: 8 panels, 6 for each of four selections, 17 in the
  // calendar, and two buttons per level in four level selections.
  state.counters["widgets"] = scene.widgets;
}
BENCHMARK(MainMenuFrame)->Unit(benchmark::kMicrosecond);

// The clock is not advanced here, so each iteration compares the same two times.
void CalendarCheck(benchmark::State& state) {
  MenuScene scene;
  scene.world.Frame(1.0f / 60.0f);
  // The path depends on the names given in the constructor and BuildCalendar; renaming either
  // object there breaks this lookup.
  DailyRewards& calendar = *scene.world.Find("Canvas")->Find("Calendar")->GetComponent<DailyRewards>();
  for (auto _ : state) {
    calendar.CheckRewards();
    // Makes the result count as used, so the optimiser cannot drop it.
    benchmark::DoNotOptimize(calendar.availableReward);
  }
}
BENCHMARK(CalendarCheck)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
