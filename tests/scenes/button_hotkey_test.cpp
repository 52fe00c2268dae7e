// The attack key held or toggled (engine setting attack_mode), and the focus keys of a panel.
#include "scenes/button_hotkey.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/input/input.h"
#include "engine/settings/settings.h"
#include "tests/support/recorder.h"

namespace {

using engine::Key;
using test::kStep;

// Sends scripted key events through engine::Input to a ButtonHotkey aimed at one Button, and
// counts the clicks that arrive. The tests cover a held key, a press from an on-screen control,
// the toggle mode and switching the hotkey's object off. Members are built in declared order, so
// world, settings and attacks must stay above keys, whose initializer runs MakeKeys and uses them.
struct AttackKey : ::testing::Test {
  engine::World world;
  engine::EngineSettings settings;
  engine::Input& input = world.AddSystem(std::make_unique<engine::Input>());
  int attacks = 0;
  scenes::ButtonHotkey& keys = MakeKeys();

  scenes::ButtonHotkey& MakeKeys() {
    world.GetServices().settings = &settings;
    auto& button = world.CreateObject("Attack").AddComponent<engine::Button>();
    button.AddListener([this] { ++attacks; });
    auto& made = world.CreateObject("Keys").AddComponent<scenes::ButtonHotkey>();
    made.targets = {engine::Ref<engine::Button>(button)};
    made.repeatSeconds = 0.5f;
    made.toggleWith = engine::kAttackMode;
    return made;
  }
  // Adding 0.5 rounds to the nearest frame, so 1.6 s is 96 frames even if the product lands a hair
  // under.
  void Run(double seconds) { test::RunFrames(world, static_cast<int>(seconds * 60 + 0.5)); }
  // Down and up both arrive before the one frame runs, so a press already let go by then must
  // still count.
  void Tap() {
    input.KeyDown(Key::Space);
    input.KeyUp(Key::Space);
    world.Frame(kStep);
  }
};

TEST_F(AttackKey, HeldItAttacksAgainEachRepeatUntilLetGo) {
  input.KeyDown(Key::Space);
  world.Frame(kStep);
  EXPECT_EQ(attacks, 1) << "at once";
  Run(1.6);
  EXPECT_EQ(attacks, 4) << "and again at 0.5, 1.0 and 1.5 s";
  input.KeyUp(Key::Space);
  Run(2);
  EXPECT_EQ(attacks, 4);
  Tap();
  Run(2);
  EXPECT_EQ(attacks, 5) << "a tap is one attack, as a scripted press is";
}

TEST_F(AttackKey, HeldByAnOnScreenControlItDoesNotRepeat) {
  input.SetScreenButton("Attack", true);  // that control clicks itself as the thumb lands
  Run(2);
  EXPECT_EQ(attacks, 0);
}

TEST_F(AttackKey, ToggledAPressStartsAttackingAndTheNextStopsIt) {
  settings.Set(engine::kAttackMode, 1);
  Tap();
  EXPECT_EQ(attacks, 1);
  Run(1.6);
  EXPECT_EQ(attacks, 4) << "goes on with the key up";
  Tap();
  // At a repeat of 0.5 s, two seconds would add about four attacks if the toggle were still on.
  Run(2);
  EXPECT_EQ(attacks, 4) << "the second press only stops it";
  Tap();
  EXPECT_EQ(attacks, 5);
}

TEST_F(AttackKey, TheRepeatingStopsWhenItsObjectGoes) {
  settings.Set(engine::kAttackMode, 1);
  Tap();
  // No frame runs between off and on, so the switching off must itself end the repeating.
  keys.GetObject().SetActive(false);
  keys.GetObject().SetActive(true);
  Run(2);
  EXPECT_EQ(attacks, 1);
}

}  // namespace
