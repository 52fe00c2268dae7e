// The settings panel's two pages, driven as a player without a mouse drives them (the arrows,
// Return, Escape and a gamepad), and the controls page's remapping, kept in the engine's settings
// file across a restart.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <queue>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/runtime.h"
#include "engine/settings/settings.h"
#include "engine/ui/ui.h"
#include "scenes/key_names.h"
#include "scenes/scene_list.h"
#include "scenes/screens/screens.h"
#include "state/progress.h"
#include "state/services.h"
#include "tests/support/local_sdks.h"
#include "tests/support/log_capture.h"
#include "tests/support/temporary_folder.h"

namespace {

using engine::Key;
using Step = engine::UiSystem::FocusStep;

// A fill rate of zero for every entry means no ad comes up over the menu, which is why Tap below
// clicks at once instead of first waiting for an ad to close.
engine::sdk::LocalSdkSettings NoAds() {
  engine::sdk::LocalSdkSettings settings;
  settings.ads.fillRate.fill(0);
  settings.consent.interactive = false;
  return settings;
}

// The members are built in the order they stand, and that order matters: game holds on to the
// store in prefs, while world, ui, input and file are all taken from sdk, so sdk must come before
// them. The quiet log comes first, so it covers the set-up and outlives everything else at the
// end.
struct SettingsPages : ::testing::Test {
  const test::QuietLog quiet;
  std::unique_ptr<engine::prefs::PreferenceStore> prefs = engine::prefs::MakeMemoryStore();
  engine::GameServices game{*prefs};
  test::LocalSdkRuntime sdk{NoAds()};
  engine::World& world = sdk.runtime.GetWorld();
  engine::UiSystem& ui = sdk.runtime.Ui();
  engine::Input& input = sdk.runtime.GetInput();
  std::filesystem::path file = sdk.folder.Path() / "settings.txt";

  // Leaves each test on a running main menu with its settings file open. The services pointer and
  // the settings file are in place before the scenes are registered and loaded.
  SettingsPages() {
    state::BeginRun();
    world.GetServices().game = &game;
    sdk.runtime.OpenSettings(file);
    ui.SetWindowSize(1280, 720);
    scenes::RegisterScenes(world, {});
    // Set before the menu loads, or the first-run tutorial would show over the buttons the tests
    // press.
    prefs->SetInt(state::keys::kTutorial, 1);
    world.LoadSceneNow(scenes::kMainMenuScene);
    Frames(2);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Frame(1.0f / 60.0f);
  }
  // One frame sees the key down and another sees it up, so two calls in a row are two presses.
  // Inside this struct the plain name Key means this method, so the type has to be written
  // engine::Key; Key::W still works because a name before :: is looked up among types and
  // namespaces only.
  void Key(engine::Key key) {
    input.KeyDown(key);
    Frames(1);
    input.KeyUp(key);
    Frames(1);
  }
  void Pad(engine::PadButton button) {
    input.PadButtonDown(button);
    Frames(1);
    input.PadButtonUp(button);
    Frames(1);
  }
  bool Shown(const std::string& path) {
    engine::Object* object = world.Find(path);
    return object && object->ActiveInHierarchy();
  }
  // Null stands both for a missing object and for an object without a button, so callers check
  // once.
  engine::Button* ButtonAt(const std::string& path) {
    engine::Object* object = world.Find(path);
    return object ? object->GetComponent<engine::Button>() : nullptr;
  }
  // A failed ASSERT here returns from Tap only; the test is marked failed but goes on with its
  // next line.
  void Tap(const std::string& path) {
    engine::Object* object = world.Find(path);
    ASSERT_NE(object, nullptr) << path;
    const auto rect = ui.RectOf(world, *object);
    ASSERT_TRUE(rect && ui.ClickAt(world, rect->Center())) << path;
    Frames(1);
  }
  std::string Text(const std::string& path) {
    engine::Object* object = world.Find(path);
    return object ? object->GetComponent<engine::TextLabel>()->text : "<none>";
  }
  // Reads the file afresh on each call, so a check sees what the runtime has written so far,
  // without a shutdown in between.
  std::string File() const {
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
  }

  // Every button a tap could press on the screen now.
  std::set<engine::Button*> Reachable() {
    // Walks the whole MainMenu tree with its own stack, hidden panels included, and leaves it to
    // TapReaches to drop the buttons that are hidden or covered.
    std::set<engine::Button*> found;
    std::vector<engine::Object*> open = {world.Find("MainMenu")};
    while (!open.empty()) {
      engine::Object* object = open.back();
      open.pop_back();
      if (auto* button = object->GetComponent<engine::Button>(); button && ui.TapReaches(world, *button))
        found.insert(button);
      for (std::size_t i = 0; i < object->ChildCount(); ++i) open.push_back(object->Child(i));
    }
    return found;
  }
  // The arrow keys that take the focus from where it is to `target`, found by trying each step
  // from each button reached (the focus is put back where it was).
  std::vector<engine::Key> KeysTo(engine::Button& target) {
    // A breadth-first search over the buttons. A button must already have the focus, since the
    // search starts there and returns there. For a target two steps below, paths grows from {} to
    // {Down} to {Down, Down}.
    constexpr std::pair<Step, engine::Key> kSteps[] = {
        {Step::Left, Key::Left}, {Step::Right, Key::Right}, {Step::Up, Key::Up}, {Step::Down, Key::Down}};
    engine::Button* start = ui.Focused();
    std::map<engine::Button*, std::vector<engine::Key>> paths = {{start, {}}};
    std::queue<engine::Button*> next;
    next.push(start);
    while (!next.empty() && !paths.contains(&target)) {
      engine::Button* at = next.front();
      next.pop();
      for (const auto& [step, key] : kSteps) {
        // MoveFocus steps from the button in focus, so the focus is set back to the same button
        // before each of the four directions is tried.
        ui.SetFocus(*at);
        engine::Button* to = ui.MoveFocus(world, *world.Find("MainMenu"), step);
        // The first path to a button is kept. As nearer buttons are searched first, it is also a
        // shortest one, and no button is queued twice, so the search ends.
        if (!to || paths.contains(to)) continue;
        paths[to] = paths[at];
        paths[to].push_back(key);
        next.push(to);
      }
    }
    ui.SetFocus(*start);
    // Unknown alone means the target cannot be reached. An empty list means something else: the
    // target already has the focus and needs no arrows.
    return paths.contains(&target) ? paths[&target] : std::vector<engine::Key>{Key::Unknown};
  }
  // Walks the focus to the button by the arrow keys and presses Return.
  void Choose(const std::string& path) {
    engine::Button* target = ButtonAt(path);
    ASSERT_NE(target, nullptr) << path;
    const std::vector<engine::Key> keys = KeysTo(*target);
    ASSERT_TRUE(keys.empty() || keys.front() != Key::Unknown) << path << " cannot be reached by the arrows";
    for (engine::Key key : keys) Key(key);
    // The path was worked out with MoveFocus but walked with real key presses, so this checks that
    // both move the focus alike before Return presses anything.
    ASSERT_EQ(ui.Focused(), target) << path;
    Key(Key::Return);
  }
};

TEST_F(SettingsPages, TheKeyboardAloneReachesAndWorksEveryControlOfBothPages) {
  // Choose starts its search from the focused button, so the focus is brought up before the first
  // Choose.
  Key(Key::Return);
  ASSERT_TRUE(ui.FocusShown()) << "the first Return only shows the focus";
  ASSERT_TRUE(Shown("MainMenu/MainMenu"));
  Choose("MainMenu/MainMenu/Settings");
  ASSERT_TRUE(Shown("MainMenu/Settings"));
  ASSERT_NE(ui.Focused(), nullptr) << "the focus went into the opened page";

  struct Page {
    const char* panel;
    const char* way;  // the button that leads on
  };
  for (const Page page : {Page{"MainMenu/Settings", "MainMenu/Settings/Body/Controls"},
                          Page{"MainMenu/Controls", "MainMenu/Controls/Body/SoundAndGraphics"}}) {
    SCOPED_TRACE(page.panel);
    // Gathered from all of MainMenu, not from the panel alone, so a main menu button that could
    // still be tapped through the page would turn up here and fail the descendant check.
    const std::set<engine::Button*> buttons = Reachable();
    // Without a lower bound, an empty set would let the loop below pass with nothing checked.
    EXPECT_GT(buttons.size(), 4u);
    for (engine::Button* button : buttons) {
      EXPECT_TRUE(button->GetObject().IsDescendantOf(*world.Find(page.panel))) << "only the page in front";
      const std::vector<engine::Key> keys = KeysTo(*button);
      EXPECT_TRUE(keys.empty() || keys.front() != Key::Unknown) << button->GetObject().Path();
    }
    // The steps below belong to the first page. Leaving here keeps the controls page open for the
    // checks after the loop.
    if (std::string(page.panel) == "MainMenu/Controls") break;
    Choose("MainMenu/Settings/Body/Graphics/High");
    // The saved value is one above the engine's level: High is level 2 and is saved as 3, Low is
    // level 0 and is saved as 1.
    EXPECT_EQ(prefs->GetInt(state::keys::kQuality), 3) << "Return works a first-page choice";
    Choose(page.way);
  }
  ASSERT_TRUE(Shown("MainMenu/Controls"));
  EXPECT_FALSE(Shown("MainMenu/Settings"));

  Choose("MainMenu/Controls/Body/TextSize/125 %");
  EXPECT_EQ(sdk.runtime.Settings().Get(engine::kTextScale, 0), 125);
  EXPECT_TRUE(Shown("MainMenu/Controls/Body/TextSize/125 %/Chosen"));
  EXPECT_FALSE(Shown("MainMenu/Controls/Body/TextSize/100 %/Chosen"));
  Choose("MainMenu/Controls/Body/AttackMode/TOGGLE");
  EXPECT_EQ(sdk.runtime.Settings().Get(engine::kAttackMode, 0), 1);
  EXPECT_THAT(File(), ::testing::HasSubstr("attack_mode=1"));
  EXPECT_THAT(File(), ::testing::HasSubstr("text_scale=125"));

  // A gamepad alone does the same: the d-pad moves, A presses, B goes back a page, then out.
  Pad(engine::PadButton::DpadUp);
  Pad(engine::PadButton::B);
  EXPECT_TRUE(Shown("MainMenu/Settings")) << "Back goes from the second page to the first";
  EXPECT_FALSE(Shown("MainMenu/Controls"));
  EXPECT_EQ(ui.Focused(), ButtonAt("MainMenu/Settings/Body/Controls")) << "on the button that led on";
  Pad(engine::PadButton::B);
  EXPECT_FALSE(Shown("MainMenu/Settings"));
  EXPECT_TRUE(Shown("MainMenu/MainMenu"));
  EXPECT_EQ(ui.Focused(), ButtonAt("MainMenu/MainMenu/Settings")) << "back on the button that opened it";
  // No d-pad step comes first, so A opens the settings only because closing them gave the focus
  // back to their button.
  Pad(engine::PadButton::A);
  EXPECT_TRUE(Shown("MainMenu/Settings")) << "pad A presses it";
}

TEST_F(SettingsPages, ARemapTakesTheNextPressAndAConflictIsRefusedWithTheOldKeyKept) {
  Tap("MainMenu/MainMenu/Settings");
  Tap("MainMenu/Settings/Body/Controls");
  const std::string row = "MainMenu/Controls/Body/Attack/";
  Tap(row + "Key");
  EXPECT_EQ(Text(row + "Key/Caption"), "...");
  // W belongs to MoveForward. The refusal also ends the wait, so the row must be tapped again
  // before each new try.
  Key(Key::W);
  EXPECT_EQ(Text(row + "Key/Caption"), "SPACE");
  EXPECT_EQ(Text("MainMenu/Controls/Body/Message"), "W already moves forward, so ATTACK keeps SPACE.");
  EXPECT_EQ(input.GetBindings().Of(engine::Action::Attack).keys[0], Key::Space);

  Tap(row + "Key");
  Key(Key::Escape);  // Pause's key, but Pause is of play only and Attack too: taken
  EXPECT_EQ(Text("MainMenu/Controls/Body/Message"), "ESCAPE already pauses, so ATTACK keeps SPACE.");
  EXPECT_TRUE(Shown("MainMenu/Controls")) << "the captured Escape closed nothing";

  Tap(row + "Key");
  Key(Key::F);
  EXPECT_EQ(Text(row + "Key/Caption"), "F");
  EXPECT_EQ(input.GetBindings().Of(engine::Action::Attack).keys[0], Key::F);
  // 9 is the stored number for F. The line break in the expected text pins the whole number;
  // without it key_attack=90 would match too.
  EXPECT_THAT(File(), ::testing::HasSubstr("key_attack=9\n"));

  Tap(row + "Pad");
  Pad(engine::PadButton::Start);
  EXPECT_EQ(Text("MainMenu/Controls/Body/Message"), "PAD START already pauses, so ATTACK keeps PAD A.");
  Tap(row + "Pad");
  Pad(engine::PadButton::RightShoulder);
  EXPECT_EQ(Text(row + "Pad/Caption"), "R SHOULDER");

  // The menu's tutorial names the key now bound.
  engine::Object& tutorial = *world.Find("MainMenu/Tutorial");
  // The labels are read straight after this with no frame run, so they must name the new key as
  // soon as the panel is active.
  tutorial.SetActive(true);
  std::string lines;
  for (std::size_t i = 0; i < tutorial.Find("Body")->ChildCount(); ++i)
    if (auto* label = tutorial.Find("Body")->Child(i)->GetComponent<engine::TextLabel>())
      lines += label->text + "\n";
  EXPECT_THAT(lines, ::testing::HasSubstr("Move with the joystick or W A S D, attack with the button or F."));
  // Hidden again because the Reset tap below goes through the ui layer, where an open tutorial
  // could lie over the button.
  tutorial.SetActive(false);

  // Kept across a restart: a new runtime reading the same file.
  {
    engine::Runtime restarted;
    restarted.OpenSettings(file);
    // Compares the whole set of bindings, so the gamepad button is covered as well as the key.
    EXPECT_EQ(restarted.GetInput().GetBindings(), input.GetBindings());
  }

  Tap("MainMenu/Controls/Body/Reset");
  EXPECT_EQ(input.GetBindings(), engine::Bindings::Defaults());
  EXPECT_EQ(Text(row + "Key/Caption"), "SPACE");
  EXPECT_EQ(Text(row + "Pad/Caption"), "A");
  // 44 is Space again: Reset writes the defaults to the file as well as to the running input.
  EXPECT_THAT(File(), ::testing::HasSubstr("key_attack=44\n"));
}

TEST_F(SettingsPages, TheSecondKeyIsEmptiedByItsOwnKeyAndAWaitEndsWithThePage) {
  Tap("MainMenu/MainMenu/Settings");
  Tap("MainMenu/Settings/Body/Controls");
  const std::string slot = "MainMenu/Controls/Body/MoveLeft/Key2";
  Tap(slot);
  // Left is the key this slot already holds, so pressing it clears the slot instead of binding it
  // again. An empty slot is stored as Unknown and shown as "-".
  Key(Key::Left);
  EXPECT_EQ(Text(slot + "/Caption"), "-");
  EXPECT_EQ(input.GetBindings().Of(engine::Action::MoveLeft).keys[1], Key::Unknown);

  Tap(slot);
  input.ReleaseAll();  // the window lost the focus: the wait ends
  Frames(1);
  EXPECT_EQ(Text(slot + "/Caption"), "-");
  EXPECT_EQ(Text("MainMenu/Controls/Body/Message"),
            "Choose a control, then press the key or gamepad button for it.");

  Tap(slot);
  Tap("MainMenu/Controls/Body/Close");
  // A wait that outlived its page would take the player's next press as a binding.
  EXPECT_FALSE(input.Capturing());
  EXPECT_EQ(Text(slot + "/Caption"), "-") << "no \"...\" left behind";
}

TEST(BoundKeysText, NamesTheFirstKeyOfEachActionAndTheFourMoves) {
  engine::Bindings bindings = engine::Bindings::Defaults();
  ASSERT_TRUE(bindings.BindKey(engine::Action::MoveForward, 0, Key::I).Bound());
  EXPECT_EQ(scenes::BoundKeysText::Format("{Moves} to move, {Attack} to attack, {Pause}", bindings),
            "I A S D to move, SPACE to attack, ESCAPE");
  // A name that is not known becomes "?", and a brace that never closes is copied as it stands.
  EXPECT_EQ(scenes::BoundKeysText::Format("{Jump} {unclosed", bindings), "? {unclosed");
}

TEST(SettingsFileBindings, ABadStoredBindingIsIgnoredWithAWarningWhereTheRuntimeReadsIt) {
  test::TemporaryFolder folder;
  const std::filesystem::path file = folder.Path() / "settings.txt";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // runtime opens it.
  std::ofstream(file) << "key_move_left=10\n"  // G
                      << "key_attack=3\n";     // no key
  test::LogCapture log;
  engine::Runtime runtime;
  runtime.OpenSettings(file);
  EXPECT_EQ(runtime.GetInput().GetBindings().Of(engine::Action::MoveLeft).keys[0], Key::G);
  // Each line is judged by itself: the bad one leaves Attack on its default, while the good one
  // beside it still applies.
  EXPECT_EQ(runtime.GetInput().GetBindings().Of(engine::Action::Attack).keys[0], Key::Space);
  EXPECT_THAT(log.Messages(), ::testing::Contains(::testing::HasSubstr("key_attack=3")));
}

}  // namespace
