/*
 * Feeds key, pad, joystick and on-screen input to engine::Input and checks the named axes and
 * buttons that come out. Keyboard ramps and press edges move on in Advance, so those tests send
 * their events first, advance by whole frames of 1/60 s and then read. Pad stick, joystick and
 * overrides are read straight after they are set. Most tests drive a bare Input; one puts it into
 * a World, whose Frame advances it.
 */
#include "engine/input/input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/support/log_capture.h"
#include "tests/support/recorder.h"

namespace {

using engine::Key;
using engine::PadButton;

void AdvanceFrames(engine::Input& input, int frames) {
  for (int i = 0; i < frames; ++i) input.Advance(test::kStep);
}

// With a sensitivity of 30 a frame adds 30 * 1/60 = 0.5, so the axis reads 0.5 and then 1.0.
// Release has a rate of its own, kKeyGravity, which must also bring the axis back to 0 within two
// frames.
TEST(Input, KeyboardAxisRampsTowardThePressedValueAndFallsBack) {
  engine::Input input;
  const float perFrame = engine::kKeySensitivity * test::kStep;
  // If one frame filled the axis there would be no ramp to see, and the next expectation would
  // fail for a misleading reason.
  ASSERT_LT(perFrame, 1.0f) << "a key still ramps over more than one frame";
  input.KeyDown(Key::Right);
  AdvanceFrames(input, 1);
  EXPECT_NEAR(input.GetAxis("Horizontal"), perFrame, 1e-4f) << "answers in the first frame";
  AdvanceFrames(input, 1);
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1.0f) << "full within two frames";
  input.KeyUp(Key::Right);
  AdvanceFrames(input, 1);
  EXPECT_NEAR(input.GetAxis("Horizontal"), 1 - engine::kKeyGravity * test::kStep, 1e-4f);
  AdvanceFrames(input, 1);
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.0f);
}

// After 60 frames the axis is at +1. The opposite key starts again from 0 and gives -0.5 after one
// frame; ramping down from +1 would still read +0.5.
TEST(Input, ReversingSnapsThroughZero) {
  engine::Input input;
  input.KeyDown(Key::W);
  AdvanceFrames(input, 60);
  input.KeyUp(Key::W);
  input.KeyDown(Key::Down);
  input.Advance(test::kStep);
  EXPECT_NEAR(input.GetAxis("Vertical"), -engine::kKeySensitivity * test::kStep, 1e-5f);
}

// Thirty frames give any leftover pull time to show; the sum has to be exactly zero, not merely
// small.
TEST(Input, OppositeKeysTogetherCancel) {
  engine::Input input;
  input.KeyDown(Key::A);
  input.KeyDown(Key::D);
  AdvanceFrames(input, 30);
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
}

TEST(Input, PadStickHasARadialDeadZoneRescaledToFullRange) {
  struct Case {
    float right, up;
    float horizontal, vertical;
  };
  const Case cases[] = {
      {0.1f, 0.1f, 0, 0},        // inside the dead zone
      {0.6f, 0, 0.5f, 0},        // halfway between its edge and full deflection
      {1, 0, 1, 0},              // full
      {0, -1, 0, -1},            // full down
      {0.6f, 0.8f, 0.6f, 0.8f},  // on the unit circle: direction kept, length 1
      {3, 0, 1, 0},              // out of range is clamped first
  };
  for (const Case& c : cases) {
    engine::Input input;
    input.SetPadStick(c.right, c.up);
    EXPECT_NEAR(input.GetAxis("Horizontal"), c.horizontal, 1e-5f) << c.right << "," << c.up;
    EXPECT_NEAR(input.GetAxis("Vertical"), c.vertical, 1e-5f) << c.right << "," << c.up;
  }
}

// The strongest source wins with its sign, and the sources are not added: 0.5 - 0.8 + 0.3 would
// read 0.
TEST(Input, AxisIsTheSourceOfLargestMagnitude) {
  engine::Input input;
  input.KeyDown(Key::Right);
  AdvanceFrames(input, 1);                   // keyboard +0.5 (kKeySensitivity 30)
  input.SetJoystick({-0.8f, 0});             // joystick -0.8
  // Undoes the dead zone's rescaling: 0.2 + 0.8 * 0.3 = 0.44 is the raw deflection that reads as
  // 0.3.
  input.SetPadStick(0.2f + 0.8f * 0.3f, 0);  // stick +0.3
  EXPECT_NEAR(input.GetAxis("Horizontal"), -0.8f, 1e-5f);
  // With the joystick centred, the keyboard's 0.5 beats the stick's 0.3.
  input.SetJoystick({0, 0});
  EXPECT_NEAR(input.GetAxis("Horizontal"), engine::kKeySensitivity * test::kStep, 1e-4f);
}

// (3, 4) has length 5 and is scaled to (0.6, 0.8). Clamping each axis alone would give (1, 1) and
// turn the direction.
TEST(Input, JoystickIsClampedToTheUnitCircle) {
  engine::Input input;
  input.SetJoystick({3, 4});
  EXPECT_NEAR(input.GetAxis("Horizontal"), 0.6f, 1e-5f);
  EXPECT_NEAR(input.GetAxis("Vertical"), 0.8f, 1e-5f);
}

// "Mouse X" is asked for twice but may appear once in the log; ElementsAre pins both the number of
// messages and their order.
TEST(Input, UnknownNamesReadZeroWithOneWarningEach) {
  engine::Input input;
  test::LogCapture log;
  EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
  EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
  EXPECT_FALSE(input.GetButtonDown("Jump"));
  EXPECT_THAT(log.Messages(),
              ::testing::ElementsAre(::testing::HasSubstr("Mouse X"), ::testing::HasSubstr("Jump")));
}

// The override is clamped to the axis range, 2.0 to 1.0. It covers the joystick's value without
// erasing it, so -0.5 is back after clearing.
TEST(Input, OverrideReplacesTheSourcesUntilCleared) {
  engine::Input input;
  input.SetJoystick({0, -0.5f});
  input.SetAxisOverride("Vertical", 2.0f);
  EXPECT_EQ(input.GetAxis("Vertical"), 1.0f);
  input.ClearOverrides();
  EXPECT_EQ(input.GetAxis("Vertical"), -0.5f);
}

// Press and release both arrive before the Advance. The edge has to be remembered although the key
// is already up, which is why the button reads down and not held.
TEST(Input, ButtonDownLastsOneFrameAndCatchesATapBetweenFrames) {
  engine::Input input;
  input.KeyDown(Key::Space);
  input.KeyUp(Key::Space);
  input.Advance(test::kStep);
  EXPECT_TRUE(input.GetButtonDown("Attack"));
  EXPECT_FALSE(input.GetButton("Attack"));
  input.Advance(test::kStep);
  EXPECT_FALSE(input.GetButtonDown("Attack"));
}

// An edge needs a change from up to down. The second report finds the button already down, so only
// the held state remains.
TEST(Input, HeldKeyRepeatIsNotANewPress) {
  engine::Input input;
  input.PadButtonDown(PadButton::Start);
  input.Advance(test::kStep);
  EXPECT_TRUE(input.GetButtonDown("Pause"));
  input.PadButtonDown(PadButton::Start);  // the pad reports it again
  input.Advance(test::kStep);
  EXPECT_FALSE(input.GetButtonDown("Pause"));
  EXPECT_TRUE(input.GetButton("Pause"));
}

// Escape is both the level's pause and the menus' back; the pad keeps them apart (Start, B).
TEST(Input, EscapeDrivesPauseAndBackAndThePadEachAlone) {
  struct Case {
    // A function, because keys and pad buttons enter through different calls.
    std::function<void(engine::Input&)> press;
    bool pause;
    bool back;
  };
  const Case cases[] = {
      {[](engine::Input& in) { in.KeyDown(Key::Escape); }, true, true},
      {[](engine::Input& in) { in.PadButtonDown(PadButton::Start); }, true, false},
      {[](engine::Input& in) { in.PadButtonDown(PadButton::B); }, false, true},
  };
  for (const Case& each : cases) {
    engine::Input input;
    each.press(input);
    input.Advance(test::kStep);
    EXPECT_EQ(input.GetButtonDown("Pause"), each.pause);
    EXPECT_EQ(input.GetButtonDown("Back"), each.back);
  }
}

// F3 is never released, so its edge ends while the key itself is still held. PressButton gives its
// action an edge without any key, and that too lasts a single frame.
TEST(Input, KeyEdgesAndScriptedPresses) {
  engine::Input input;
  input.KeyDown(Key::F3);
  input.PressButton("Submit");
  input.Advance(test::kStep);
  EXPECT_TRUE(input.GetKeyDown(Key::F3));
  EXPECT_TRUE(input.GetKey(Key::F3));
  EXPECT_TRUE(input.GetButtonDown("Submit"));
  input.Advance(test::kStep);
  EXPECT_FALSE(input.GetKeyDown(Key::F3));
  EXPECT_FALSE(input.GetButtonDown("Submit"));
}

// At time scale 0 the scaled frame time is 0 and a ramp running on it would stay at 0. Reading
// -0.5 after one frame shows that the real step is used, so input still answers while the game is
// paused.
TEST(Input, SmoothingRunsOnUnscaledTimeInsideTheWorldFrame) {
  engine::World world;
  auto& input = world.AddSystem(std::make_unique<engine::Input>());
  ASSERT_EQ(world.GetServices().input, &input);
  world.SetTimeScale(0);
  input.KeyDown(Key::Left);
  test::RunFrames(world, 1);
  EXPECT_NEAR(input.GetAxis("Horizontal"), -engine::kKeySensitivity * test::kStep, 1e-4f);
}

// An on-screen button is held like a key, but its press is the widget's own click: no edge.
TEST(Input, AScreenButtonIsHeldWithoutAPressEdgeAndBesideTheKeys) {
  engine::Input input;
  input.SetScreenButton("Attack", true);
  input.Advance(test::kStep);
  EXPECT_TRUE(input.GetButton("Attack"));
  EXPECT_FALSE(input.GetButtonDown("Attack"));
  EXPECT_FALSE(input.GetButton("Pause"));
  // Key and screen button overlap before the screen button lets go: the action is held as long as
  // either holds it.
  input.KeyDown(Key::Space);
  input.SetScreenButton("Attack", false);
  input.Advance(test::kStep);
  EXPECT_TRUE(input.GetButton("Attack")) << "the key still holds it";
  // There is no Advance before the next reading: the held state follows a release at once.
  input.KeyUp(Key::Space);
  EXPECT_FALSE(input.GetButton("Attack"));
  test::LogCapture log;
  input.SetScreenButton("Jump", true);
  EXPECT_THAT(log.Messages(), ::testing::ElementsAre(::testing::HasSubstr("Jump")));
}

// A key, the joystick and a screen button are all active when everything is released. The five
// frames after that would let the axis ramp up if the key still counted as held.
TEST(Input, ReleaseAllLetsGoOfEverything) {
  engine::Input input;
  input.KeyDown(Key::Up);
  input.SetJoystick({0.7f, 0});
  input.SetScreenButton("Attack", true);
  input.ReleaseAll();
  AdvanceFrames(input, 5);
  EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
  EXPECT_FALSE(input.GetKey(Key::Up));
  EXPECT_FALSE(input.GetButton("Attack"));
}

}  // namespace
