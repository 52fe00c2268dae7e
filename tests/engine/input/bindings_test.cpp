// The bindings of the actions: remapped, refused where an input would do two things in one place,
// reset, kept in the settings file, and the capture of the next press.
#include "engine/input/bindings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/input/input.h"
#include "engine/settings/settings.h"
#include "tests/support/log_capture.h"
#include "tests/support/recorder.h"
#include "tests/support/temporary_folder.h"

namespace {

using engine::Action;
using engine::BindResult;
using engine::Key;
using engine::PadButton;

// The down edge exists only from one Advance to the next, so it is read between the two and kept
// until the key is up again. The second Advance lets the release through, which leaves the input
// ready for another call with the same key.
bool PressedDown(engine::Input& input, Key key, std::string_view button) {
  input.KeyDown(key);
  input.Advance(test::kStep);
  const bool down = input.GetButtonDown(button);
  input.KeyUp(key);
  input.Advance(test::kStep);
  return down;
}

// The Input is never given any bindings here: it has to answer to the defaults by itself.
// Consistent() alone would not show that, so one key from each of several actions is pressed as
// well.
TEST(Bindings, DefaultsAreConsistentAndDriveTheNamedButtons) {
  const engine::Bindings defaults = engine::Bindings::Defaults();
  EXPECT_TRUE(defaults.Consistent());
  engine::Input input;
  EXPECT_TRUE(PressedDown(input, Key::Space, "Attack"));
  EXPECT_TRUE(PressedDown(input, Key::Return, "Submit"));
  EXPECT_TRUE(PressedDown(input, Key::Left, "MoveLeft"));
  EXPECT_TRUE(PressedDown(input, Key::W, "MoveForward"));
}

// The remaps are asserted because each later reading depends on them. Slot 0 is replaced, not
// added to, so Space no longer attacks once F does.
TEST(Bindings, RemappedKeyAndPadButtonDriveTheActionInsteadOfTheOldOnes) {
  engine::Bindings bindings = engine::Bindings::Defaults();
  ASSERT_TRUE(bindings.BindKey(Action::Attack, 0, Key::F).Bound());
  ASSERT_TRUE(bindings.BindKey(Action::MoveLeft, 0, Key::J).Bound());
  ASSERT_TRUE(bindings.BindPad(Action::Attack, PadButton::RightShoulder).Bound());
  engine::Input input;
  input.SetBindings(bindings);
  EXPECT_TRUE(PressedDown(input, Key::F, "Attack"));
  EXPECT_FALSE(PressedDown(input, Key::Space, "Attack"));
  input.PadButtonDown(PadButton::RightShoulder);
  input.Advance(test::kStep);
  EXPECT_TRUE(input.GetButtonDown("Attack"));
  input.KeyDown(Key::J);
  // A key's axis gains 30 * 1/60 = 0.5 a frame, so five frames are more than enough to reach the
  // full -1.
  for (int i = 0; i < 5; ++i) input.Advance(test::kStep);
  EXPECT_EQ(input.GetAxis("Horizontal"), -1.0f) << "the new key of a move drives its axis";
  // J goes up and A goes down before the same Advance. If A still drove the axis it would stay at
  // -1, so a reading of 0 shows both that J let go and that A is unbound.
  input.KeyUp(Key::J);
  input.KeyDown(Key::A);
  for (int i = 0; i < 5; ++i) input.Advance(test::kStep);
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f) << "the old key drives nothing";
}

// Two actions clash only where both can be used at once. Submit may take Space although Attack has
// it, while MoveForward and Attack share the level and so cannot share W.
TEST(Bindings, AnInputWithAnActionInTheSamePlaceIsRefusedAndTheOldBindingKept) {
  struct Case {
    Action action;
    std::size_t slot;
    Key key;
    BindResult::Kind kind;
    // Compared only for Taken; the other rows fill the column with Count.
    Action holder;
  };
  // Escape is also a key of Back, but Back belongs to the menus, so the holder reported to
  // MoveBack is Pause. Key::Unknown empties a slot: slot 1 accepts that, slot 0 refuses it as
  // Reserved, so an action keeps its first key.
  const Case cases[] = {
      {Action::Attack, 0, Key::W, BindResult::Kind::Taken, Action::MoveForward},
      {Action::MoveBack, 1, Key::Escape, BindResult::Kind::Taken, Action::Pause},
      {Action::MoveLeft, 0, Key::Left, BindResult::Kind::Taken, Action::MoveLeft},  // its other slot
      {Action::Submit, 0, Key::Space, BindResult::Kind::Bound, Action::Count},      // Attack is play only
      {Action::Back, 1, Key::Backspace, BindResult::Kind::Bound, Action::Count},
      {Action::Attack, 0, Key::F11, BindResult::Kind::Reserved, Action::Count},
      {Action::Attack, 0, Key::Unknown, BindResult::Kind::Reserved, Action::Count},  // the first slot stays
      {Action::Attack, 1, Key::Unknown, BindResult::Kind::Bound, Action::Count},
  };
  // Each row starts from fresh defaults, so a binding accepted in one row cannot make a later one
  // clash.
  for (const Case& c : cases) {
    engine::Bindings bindings = engine::Bindings::Defaults();
    // A copy of the whole binding, both key slots and the pad button, so that a refusal which
    // changed any part of it would show.
    const engine::ActionBinding before = bindings.Of(c.action);
    const BindResult result = bindings.BindKey(c.action, c.slot, c.key);
    SCOPED_TRACE(std::string(engine::ActionButtonName(c.action)) + " <- " +
                 std::string(engine::KeyName(c.key)));
    EXPECT_EQ(result.kind, c.kind);
    if (result.kind == BindResult::Kind::Taken) {
      EXPECT_EQ(result.holder, c.holder);
    }
    if (!result.Bound()) {
      EXPECT_EQ(bindings.Of(c.action), before);
    }
    EXPECT_TRUE(bindings.Consistent());
  }
  // Pads follow the same rule of places: the defaults give A to both Attack and Submit, but Start
  // is Pause's within the level.
  engine::Bindings pads = engine::Bindings::Defaults();
  const BindResult taken = pads.BindPad(Action::Attack, PadButton::Start);
  EXPECT_EQ(taken.kind, BindResult::Kind::Taken);
  EXPECT_EQ(taken.holder, Action::Pause);
  EXPECT_EQ(pads.Of(Action::Attack).pad, PadButton::A);
  EXPECT_TRUE(pads.BindPad(Action::Back, PadButton::Start).Bound()) << "Pause is play only, Back menus only";
}

// The check for inequality comes first, since without a real change the restored values would
// prove nothing.
TEST(Bindings, DefaultsUndoEveryChange) {
  engine::Bindings bindings = engine::Bindings::Defaults();
  ASSERT_TRUE(bindings.BindKey(Action::Pause, 0, Key::P).Bound());
  ASSERT_TRUE(bindings.BindPad(Action::Submit, PadButton::X).Bound());
  EXPECT_NE(bindings, engine::Bindings::Defaults());
  bindings = engine::Bindings::Defaults();
  EXPECT_EQ(bindings.Of(Action::Pause).keys[0], Key::Escape);
  EXPECT_EQ(bindings.Of(Action::Submit).pad, PadButton::A);
}

// `file` is built from `temporary`, so the folder has to be declared before it: members are
// initialised in the order of their declaration.
struct StoredBindings : ::testing::Test {
  test::TemporaryFolder temporary;
  std::filesystem::path file = temporary.Path() / "settings.txt";
  test::LogCapture log;
};

// Three kinds of change are stored: a replaced key, an emptied second slot and a pad button. The
// emptied slot must come back empty and not as a default.
TEST_F(StoredBindings, SurviveARestart) {
  engine::Bindings bindings = engine::Bindings::Defaults();
  ASSERT_TRUE(bindings.BindKey(Action::Attack, 0, Key::LeftCtrl).Bound());
  ASSERT_TRUE(bindings.BindKey(Action::MoveForward, 1, Key::Unknown).Bound());
  ASSERT_TRUE(bindings.BindPad(Action::Back, PadButton::Y).Bound());
  {
    // The scope ends the first settings object before another opens the file, so what is compared
    // has been through the disk.
    engine::EngineSettings settings;
    settings.Open(file);
    ASSERT_TRUE(engine::StoreBindings(settings, bindings));
  }
  engine::EngineSettings restarted;
  restarted.Open(file);
  EXPECT_EQ(engine::LoadBindings(restarted), bindings);
  EXPECT_TRUE(log.Messages().empty());
}

// Entries are judged one by one: a bad one leaves its action on the default key and is named in a
// warning, while the valid pad_back beside them still takes effect.
TEST_F(StoredBindings, ABadStoredBindingIsIgnoredWithAWarningAndTheRestHolds) {
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before Open reads it.
  std::ofstream(file) << "key_attack=2\n"    // in range but no key
                      << "key_pause=69\n"    // F12: the loop's screenshot key
                      << "key_submit=300\n"  // out of range
                      << "pad_back=3\n";     // Y: fine
  engine::EngineSettings settings;
  settings.Open(file);
  const engine::Bindings loaded = engine::LoadBindings(settings);
  EXPECT_EQ(loaded.Of(Action::Attack).keys[0], Key::Space);
  EXPECT_EQ(loaded.Of(Action::Pause).keys[0], Key::Escape);
  EXPECT_EQ(loaded.Of(Action::Submit).keys[0], Key::Return);
  EXPECT_EQ(loaded.Of(Action::Back).pad, PadButton::Y);
  EXPECT_THAT(log.Messages(), ::testing::Contains(::testing::HasSubstr("key_attack")));
  EXPECT_THAT(log.Messages(), ::testing::Contains(::testing::HasSubstr("key_pause")));
  EXPECT_THAT(log.Messages(), ::testing::Contains(::testing::HasSubstr("key_submit")));
}

// Each entry is valid alone; only the set as a whole clashes. Then nothing of it is kept:
// pad_back=3, accepted in the test above, is dropped too.
TEST_F(StoredBindings, AStoredSetGivingOneKeyTwoActionsFallsBackToTheDefaults) {
  std::ofstream(file) << "key_attack=26\n"  // W, which also moves forward
                      << "pad_back=3\n";
  engine::EngineSettings settings;
  settings.Open(file);
  EXPECT_EQ(engine::LoadBindings(settings), engine::Bindings::Defaults());
  EXPECT_THAT(log.Messages(), ::testing::Contains(::testing::HasSubstr("defaults")));
}

// A capture stays open until a press it can keep arrives. F12 leaves it waiting; Escape ends it
// and is handed over once by TakeCapture.
TEST(InputCapture, TheNextPressIsKeptAndDrivesNothing) {
  engine::Input input;
  input.BeginCapture();
  input.KeyDown(Key::F12);  // reserved: passes by
  input.Advance(test::kStep);
  EXPECT_TRUE(input.Capturing());
  EXPECT_FALSE(input.TakeCapture());
  input.KeyDown(Key::Escape);
  input.Advance(test::kStep);
  // Escape is bound to both Back and Pause, so both have to stay silent.
  EXPECT_FALSE(input.GetButtonDown("Back")) << "the captured press closes nothing";
  EXPECT_FALSE(input.GetButtonDown("Pause"));
  EXPECT_FALSE(input.Capturing());
  const auto captured = input.TakeCapture();
  ASSERT_TRUE(captured);
  EXPECT_EQ(std::get<Key>(*captured), Key::Escape);
  EXPECT_FALSE(input.TakeCapture()) << "taken once";

  // Escape was never released, and a key still held does not count as the next press: this capture
  // gets the pad's X.
  input.BeginCapture();
  input.PadButtonDown(PadButton::X);
  input.Advance(test::kStep);
  const auto pad = input.TakeCapture();
  ASSERT_TRUE(pad);
  EXPECT_EQ(std::get<PadButton>(*pad), PadButton::X);
}

// The settings file stores keys as these numbers, so each code that names a key must convert back
// to itself. Codes without a key give nothing and are skipped.
TEST(InputCapture, KeyNamesAndCodesRoundTrip) {
  for (int code = 0; code < static_cast<int>(engine::kKeySlots); ++code) {
    const auto key = engine::KeyFromCode(code);
    if (!key) continue;
    EXPECT_FALSE(engine::KeyName(*key).empty()) << code;
    EXPECT_EQ(static_cast<int>(*key), code);
  }
  EXPECT_EQ(engine::KeyName(Key::Q), "Q");
  EXPECT_EQ(engine::KeyName(Key::Num0), "0");
  // Code 2 is the one the stored-settings test writes as "in range but no key".
  EXPECT_FALSE(engine::KeyFromCode(2));
  EXPECT_FALSE(engine::KeyFromCode(0));
}

}  // namespace
