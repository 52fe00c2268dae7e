// Several pointers at once: the joystick under one finger, an action control under another, and
// ordinary buttons tapped beside them; each finger keeps what it went down on until it lifts.
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace {

// On a 1920x1080 window: a 400x400 pad centred at (300, 780), radius 200; a 200x200 action control
// bound to "Attack" centred at (1700, 860); a 200x100 button at the centre (960, 540).
constexpr glm::vec2 kPad{300, 780};
constexpr glm::vec2 kAction{1700, 860};
constexpr glm::vec2 kButton{960, 540};
constexpr engine::PointerId kThumb = 1;
constexpr engine::PointerId kOtherThumb = 2;

// Puts a joystick, an action control and a plain button on one canvas, far enough apart that a
// finger lands on just one of them.
struct Multitouch : test::UiWorld {
  int attacks = 0;
  int clicks = 0;
  // Anchored at the bottom left: the left edge is at 100 and the bottom edge at 1080 - 100 = 980,
  // so the 400x400 pad is centred at (300, 780).
  engine::OnScreenJoystick& pad =
      Place(canvas, "Joystick", {0, 1}, {100, -100}, {400, 400}).AddComponent<engine::OnScreenJoystick>();
  // The offset counts from the canvas centre: 960 + 740 = 1700 and 540 + 320 = 860.
  engine::Button& action = AddButton(canvas, "Attack", {740, 320}, {200, 200}, &attacks);
  engine::Button& button = AddButton(canvas, "Button", {0, 0}, {200, 100}, &clicks);

  // This is what sets the action control apart from a plain button: it clicks on the press instead
  // of the release, and holds the named input while the finger is down.
  Multitouch() { action.heldInput = "Attack"; }

  glm::vec2 Axes() const { return {input.GetAxis("Horizontal"), input.GetAxis("Vertical")}; }
  bool Attacking() const { return input.GetButton("Attack"); }
};

TEST_F(Multitouch, TheJoystickAndTheActionControlTakeAFingerEach) {
  // A full radius to the right of the centre, so the horizontal axis reads 1.
  ui.PointerDown(kThumb, kPad + glm::vec2(200, 0));
  ui.PointerDown(kOtherThumb, kAction);
  Frame();
  EXPECT_EQ(Axes(), glm::vec2(1, 0));
  EXPECT_TRUE(Attacking());
  EXPECT_EQ(attacks, 1) << "an action answers as the finger lands";

  // 100 of the 200 pixel radius. Window y grows downwards while the vertical axis grows upwards,
  // so moving up the screen gives +0.5.
  ui.PointerMove(kThumb, kPad + glm::vec2(0, -100));
  ui.PointerMove(kOtherThumb, kAction + glm::vec2(20, 10));  // a thumb wobbles on the button
  Frame();
  EXPECT_NEAR(Axes().y, 0.5f, 1e-4f);
  EXPECT_TRUE(Attacking());

  ui.PointerUp(kOtherThumb, kAction);
  Frame();
  EXPECT_FALSE(Attacking()) << "its own lift lets go of the attack";
  EXPECT_NEAR(Axes().y, 0.5f, 1e-4f) << "and leaves the joystick alone";
  EXPECT_EQ(attacks, 1) << "the lift does not click again";

  // A fresh landing, so it counts as the second attack, even though the other finger lifts in the
  // same frame.
  ui.PointerDown(kOtherThumb, kAction);
  ui.PointerUp(kThumb, kPad);
  Frame();
  EXPECT_EQ(Axes(), glm::vec2(0, 0)) << "the joystick's lift drops it";
  EXPECT_TRUE(Attacking()) << "and leaves the attack held";
  EXPECT_EQ(attacks, 2);
}

TEST_F(Multitouch, AFingerThatSlidesOffTheJoystickKeepsDrivingIt) {
  ui.PointerDown(kThumb, kPad);
  Frame();
  // 660 to the right and 240 up is about 702 pixels, well beyond the radius of 200. The axes keep
  // the direction but are cut to length 1, about (0.94, 0.34).
  ui.PointerMove(kThumb, kButton);  // far right and up, over a button
  Frame();
  EXPECT_TRUE(pad.Dragged());
  // The y difference is taken the other way round to turn window coordinates into the upward axis.
  const glm::vec2 way = glm::normalize(glm::vec2(kButton.x - kPad.x, kPad.y - kButton.y));
  EXPECT_NEAR(Axes().x, way.x, 1e-4f);
  EXPECT_NEAR(Axes().y, way.y, 1e-4f);
  // The lift is over the button, but the press was on the joystick, so there is no press for the
  // button to complete.
  ui.PointerUp(kThumb, kButton);
  Frame();
  EXPECT_EQ(clicks, 0) << "a finger from the joystick presses nothing it crosses";
  EXPECT_EQ(Axes(), glm::vec2(0, 0));
}

TEST_F(Multitouch, AFingerOnTheActionControlHoldsItWhereverItSlides) {
  ui.PointerDown(kOtherThumb, kAction);
  ui.PointerMove(kOtherThumb, kPad);
  // The first finger is over the pad but belongs to the action control, so the pad is still free
  // to take this one.
  ui.PointerDown(kThumb, kPad);  // the other thumb still takes the joystick there
  Frame();
  EXPECT_TRUE(Attacking());
  EXPECT_TRUE(pad.Dragged());
  ui.PointerUp(kOtherThumb, kPad);
  Frame();
  EXPECT_FALSE(Attacking());
  EXPECT_EQ(attacks, 1);
  EXPECT_TRUE(pad.Dragged());
}

TEST_F(Multitouch, ATapOnAnyButtonClicksOnce) {
  struct Case {
    const char* name;
    glm::vec2 at;
    int* counter;
  };
  const Case cases[] = {{"a button", kButton, &clicks}, {"the action control", kAction, &attacks}};
  for (const Case& c : cases) {
    clicks = attacks = 0;
    ui.PointerDown(kOtherThumb, c.at);
    ui.PointerUp(kOtherThumb, c.at);
    // Press and lift are both handled in the first frame. The second one shows that the click does
    // not repeat and that the action is not left held.
    Frame();
    Frame();
    EXPECT_EQ(*c.counter, 1) << c.name;
    EXPECT_FALSE(Attacking()) << c.name;
    // A scripted tap acts within the call, so the counter reaches 2 with no further Frame.
    EXPECT_TRUE(ui.ClickAt(world, c.at)) << c.name << ": a scripted tap";
    EXPECT_EQ(*c.counter, 2) << c.name;
  }
}

TEST_F(Multitouch, AnActionControlHiddenUnderItsFingerLetsGoUntilTheFingerLifts) {
  ui.PointerDown(kOtherThumb, kAction);
  Frame();
  // The finger stays down from here to the end of the test; only the control goes away and comes
  // back.
  action.GetObject().SetActive(false);
  Frame();
  EXPECT_FALSE(Attacking());
  // Getting the hold back takes a new press, not merely a finger that is still resting there.
  action.GetObject().SetActive(true);
  Frame();
  EXPECT_FALSE(Attacking()) << "shown again, it is not held by the finger that lost it";
  ui.PointerUp(kOtherThumb, kAction);
  Frame();
  EXPECT_EQ(attacks, 1);
}

TEST_F(Multitouch, ACancelledFingerLetsGoOfItsControlWithoutAClick) {
  ui.PointerDown(kThumb, kPad + glm::vec2(0, 150));
  ui.PointerDown(kOtherThumb, kButton);
  ui.PointerDown(3, kAction);
  Frame();
  // All three are cancelled before the lift below is queued, so that lift has no press left to
  // complete.
  for (const engine::PointerId id : {kThumb, kOtherThumb, engine::PointerId{3}}) ui.PointerCancel(id);
  ui.PointerUp(kOtherThumb, kButton);
  Frame();
  EXPECT_EQ(Axes(), glm::vec2(0, 0));
  EXPECT_FALSE(Attacking());
  EXPECT_EQ(clicks, 0);
  // The attack was counted when the finger landed, one frame earlier, and cancelling does not take
  // it back.
  EXPECT_EQ(attacks, 1);
}

TEST_F(Multitouch, AnActionControlIsDrawnPressedWhileHeld) {
  ui.PointerDown(kOtherThumb, kAction);
  // The finger now rests over the plain button, which tests both sides at once: the held control
  // stays pressed and the button beneath the finger does not react.
  ui.PointerMove(kOtherThumb, kButton);
  Frame();
  // Finds a button's command by its rectangle, which works because the two buttons differ in place
  // and size. Disabled stands for not found and matches neither expectation below.
  const auto state = [&](const engine::Button& which) {
    for (const engine::DrawCommand& command : ui.BuildDrawList(world)) {
      if (command.kind == engine::DrawKind::Button && command.rect == ui.RectOf(world, which.GetObject()))
        return command.state;
    }
    return engine::WidgetState::Disabled;
  };
  EXPECT_EQ(state(action), engine::WidgetState::Pressed);
  EXPECT_EQ(state(button), engine::WidgetState::Normal) << "only the mouse hovers";
}

}  // namespace
