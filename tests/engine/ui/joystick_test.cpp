/*
 * Drives the on-screen joystick with pointer events and reads the result from the input system's
 * Horizontal and Vertical axes. Touches are given relative to the pad's centre, and a frame runs
 * before the axes are checked, except where hiding the pad must act at once.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace {

// A 400x400 pad centred at (300, 780) of a 1920x1080 window: radius 200.
constexpr glm::vec2 kCenter{300, 780};

struct Joystick : test::UiWorld {
  engine::OnScreenJoystick& pad =
      Place(canvas, "joystick", {0, 1}, {100, -100}, {400, 400}).AddComponent<engine::OnScreenJoystick>();

  void ExpectAxes(float horizontal, float vertical, const char* what) {
    EXPECT_NEAR(input.GetAxis("Horizontal"), horizontal, 1e-4f) << what;
    EXPECT_NEAR(input.GetAxis("Vertical"), vertical, 1e-4f) << what;
  }
};

TEST_F(Joystick, DragFeedsTheAxesNormalisedByThePadRadius) {
  ui.PointerDown(3, kCenter + glm::vec2(100, 0));
  Frame();
  ExpectAxes(0.5f, 0, "half right");
  ui.PointerMove(3, kCenter + glm::vec2(0, -150));  // up the screen is up the axis
  Frame();
  ExpectAxes(0, 0.75f, "three quarters up");
  // The offset is 1000 long, so clamping to length 1 gives (-0.6, 0.8). The vertical axis points
  // up while screen y grows downwards, hence -0.8.
  ui.PointerMove(3, kCenter + glm::vec2(-600, 800));  // far outside: clamped to the unit circle
  Frame();
  ExpectAxes(-0.6f, -0.8f, "clamped");
}

TEST_F(Joystick, ReleaseReturnsTheAxesToZero) {
  ui.PointerDown(3, kCenter + glm::vec2(0, 200));
  Frame();
  ExpectAxes(0, -1, "full down");
  ui.PointerUp(3, kCenter + glm::vec2(0, 200));
  Frame();
  ExpectAxes(0, 0, "released");
  EXPECT_FALSE(pad.Dragged());
}

TEST_F(Joystick, ATouchOutsideThePadCircleDoesNotGrabIt) {
  // 190 is within the half width of 200, but the distance from the centre is about 269, beyond the
  // radius.
  ui.PointerDown(3, kCenter + glm::vec2(190, 190));  // in the rect's corner, outside the circle
  Frame();
  EXPECT_FALSE(pad.Dragged());
  ExpectAxes(0, 0, "corner");
}

TEST_F(Joystick, HidingTheJoystickWhileDraggedDropsTheAxesAndIgnoresTheFinger) {
  ui.PointerDown(3, kCenter + glm::vec2(200, 0));
  Frame();
  ExpectAxes(1, 0, "dragged");
  pad.GetObject().SetActive(false);
  // No frame has run since SetActive(), so hiding itself must clear the axes.
  ExpectAxes(0, 0, "hidden at once");
  ui.PointerMove(3, kCenter + glm::vec2(-200, 0));
  Frame();
  ExpectAxes(0, 0, "moves of the same finger are ignored");
}

TEST_F(Joystick, OneFingerSteersAtATime) {
  ui.PointerDown(1, kCenter + glm::vec2(100, 0));
  ui.PointerDown(2, kCenter + glm::vec2(-100, 0));
  // If the second finger had taken over, the axis would read -1 instead of 0.5.
  ui.PointerMove(2, kCenter + glm::vec2(-200, 0));
  Frame();
  ExpectAxes(0.5f, 0, "the first finger keeps it");
}

}  // namespace
