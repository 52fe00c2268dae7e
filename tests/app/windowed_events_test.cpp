// What the window's events do to a running game, without a window.
#include "app/windowed_events.h"

#include <gtest/gtest.h>

namespace app {
namespace {

namespace platform = engine::platform;

// One frame at 60 a second, so Frame(30) is half a second of game time.
constexpr float kStep = 1.0f / 60;

// Sends platform events through a real router into a real runtime, with no window. Send only
// routes an event; Frame then lets the world act on it, so axes and clicks are checked after a
// Frame, while loop requests and pausing can be checked straight after Send. The world and the
// router refer to the runtime, which must therefore stay declared before them.
struct Routing : ::testing::Test {
  engine::Runtime runtime;
  engine::World& world = runtime.GetWorld();
  EventRouter router{runtime, 1920, 1080};
  LoopRequests requests;
  int clicks = 0;

  // The router gets the window size through its constructor, but the UI has to be told separately;
  // both need the same size for a press to land where the button is laid out.
  Routing() { runtime.Ui().SetWindowSize(1920, 1080); }

  void Send(const platform::Event& event) { router.Route(event, requests); }
  void Frame(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Frame(kStep);
  }
  float Axis(const char* name) { return runtime.GetInput().GetAxis(name); }

  // A 200x100 button in the middle of the 1920x1080 canvas.
  void AddButton() {
    engine::Object& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::Object& object = world.CreateObject("Button", &canvas);
    // Centred on 960, 540, the button covers x from 860 to 1060 and y from 490 to 590; the presses
    // below are aimed by these numbers.
    object.AddComponent<engine::UiRect>(engine::UiRect::Fixed({0.5f, 0.5f}, {0, 0}, {200, 100}));
    object.AddComponent<engine::Button>().AddListener([this] { ++clicks; });
  }
};

TEST_F(Routing, KeysDriveTheAxesAndButtons) {
  Send(platform::KeyEvent{engine::Key::Right, true});
  Send(platform::KeyEvent{engine::Key::Space, true});
  // The axis gets half a second to climb past 0.9 while the key is held.
  Frame(30);
  EXPECT_GT(Axis("Horizontal"), 0.9f);
  EXPECT_TRUE(runtime.GetInput().GetButton("Attack"));
  Send(platform::KeyEvent{engine::Key::Right, false});
  Send(platform::KeyEvent{engine::Key::Escape, true});
  Frame();
  EXPECT_TRUE(runtime.GetInput().GetButtonDown("Pause"));
  // None of the keys sent is one the loop handles itself, so the requests must still be untouched.
  EXPECT_FALSE(requests.quit || requests.toggleOverlay || requests.screenshot);
}

TEST_F(Routing, FunctionKeysAskTheLoopOnTheirFirstPressOnly) {
  struct Case {
    engine::Key key;
    // A pointer to the member of LoopRequests that the key must set, so one loop can check a
    // different flag for each key.
    bool LoopRequests::*request;
  };
  const Case cases[] = {{engine::Key::F3, &LoopRequests::toggleOverlay},
                        {engine::Key::F11, &LoopRequests::toggleFullscreen},
                        {engine::Key::F12, &LoopRequests::screenshot}};
  for (const Case& c : cases) {
    requests = {};
    // The third field marks an auto-repeat. It is sent before the real press, since afterwards the
    // flag would be set already and the check could not tell the two apart.
    Send(platform::KeyEvent{c.key, true, true});
    EXPECT_FALSE(requests.*c.request) << "an auto-repeat";
    Send(platform::KeyEvent{c.key, true});
    EXPECT_TRUE(requests.*c.request);
  }
  requests = {};
  Send(platform::QuitEvent{});
  EXPECT_TRUE(requests.quit);
}

TEST_F(Routing, TheMouseAndTouchesPressTheWidgets) {
  AddButton();
  Send(platform::MouseButtonEvent{platform::MouseButton::Right, true, 960, 540});
  Send(platform::MouseButtonEvent{platform::MouseButton::Right, false, 960, 540});
  Frame();
  EXPECT_EQ(clicks, 0) << "only the left button presses";
  Send(platform::MouseButtonEvent{platform::MouseButton::Left, true, 960, 540});
  // Let go 5 pixels away from the press but still on the button, which has to count as a click.
  Send(platform::MouseButtonEvent{platform::MouseButton::Left, false, 965, 545});
  Frame();
  EXPECT_EQ(clicks, 1);
  // Finger 0 is not the mouse: its tap outside does not disturb the mouse press held on the button.
  Send(platform::MouseButtonEvent{platform::MouseButton::Left, true, 960, 540});
  // 0.05 of 1920 by 1080 is the point 96, 54, far from the button. If this touch shared its press
  // with the mouse, its lift out there would use up the press and the count would stay at 1.
  Send(platform::TouchEvent{platform::TouchPhase::Down, 1, 0, 0.05f, 0.05f});
  Send(platform::TouchEvent{platform::TouchPhase::Up, 1, 0, 0.05f, 0.05f});
  Send(platform::MouseButtonEvent{platform::MouseButton::Left, false, 960, 540});
  Frame();
  EXPECT_EQ(clicks, 2);
}

TEST_F(Routing, TouchPositionsFollowTheWindowSize) {
  AddButton();
  Send(platform::ResizeEvent{960, 540});
  EXPECT_EQ(runtime.Ui().WindowSize(), glm::vec2(960, 540));
  // Half of the new 960 by 540 window is 480, 270, the button's centre. With the old size the
  // touch would land at 960, 540, the corner of the window, and miss.
  Send(platform::TouchEvent{platform::TouchPhase::Down, 1, 3, 0.5f, 0.5f});
  // 0.52 of 960 is about 499, some 19 pixels right of the centre and still on the button.
  Send(platform::TouchEvent{platform::TouchPhase::Up, 1, 3, 0.52f, 0.5f});
  Frame();
  EXPECT_EQ(clicks, 1);
}

// A phone's screen, 2532x1170 drawable pixels: the pad in the bottom left corner, an action
// control bound to "Attack" in the bottom right, a button in the middle. Fingers arrive in 0..1.
struct Fingers : Routing {
  static constexpr glm::vec2 kWindow{2532, 1170};
  int attacks = 0;

  Fingers() {
    Send(platform::ResizeEvent{static_cast<int>(kWindow.x), static_cast<int>(kWindow.y)});
    // Makes the canvas as well, so it has to come before the lookup on the next line.
    AddButton();
    engine::Object& canvas = *world.Find("Canvas");
    engine::Object& pad = world.CreateObject("Joystick", &canvas);
    pad.AddComponent<engine::UiRect>(engine::UiRect::Fixed({0, 1}, {70, -70}, {340, 340}));
    pad.AddComponent<engine::OnScreenJoystick>();
    engine::Object& attack = world.CreateObject("Attack", &canvas);
    attack.AddComponent<engine::UiRect>(engine::UiRect::Fixed({1, 1}, {-80, -80}, {250, 250}));
    auto& button = attack.AddComponent<engine::Button>();
    // Ties the widget to a named input, so a finger on it shows up as the "Attack" button being
    // held, besides calling the listener that counts attacks.
    button.heldInput = "Attack";
    button.AddListener([this] { ++attacks; });
  }
  // The centre of a widget, as a touch reports it.
  glm::vec2 At(const char* path, glm::vec2 offset = {0, 0}) {
    const auto rect = runtime.Ui().RectOf(world, *world.Find(path));
    EXPECT_TRUE(rect.has_value()) << path;
    // The offset is in window pixels and is added before the division that turns the point into
    // 0..1. The middle of the window, 1266, 585, becomes 0.5, 0.5. A widget without a rectangle
    // fails the test and gives the top left corner.
    return rect ? (rect->Center() + offset) / kWindow : glm::vec2(0);
  }
  // The device stays 1 unless a test wants a second touch surface; a finger is known by its device
  // and its id together.
  void Finger(platform::TouchPhase phase, std::int64_t finger, glm::vec2 at, std::int64_t device = 1) {
    Send(platform::TouchEvent{phase, device, finger, at.x, at.y});
  }
  bool Attacking() { return runtime.GetInput().GetButton("Attack"); }
};

TEST_F(Fingers, OneSteersWhileTheOtherHoldsTheAttackAndEachLiftLetsGoOfItsOwn) {
  // Taken from the rectangle as laid out, not from the 340 the pad was made with, because At adds
  // its offset in window pixels.
  const float radius = runtime.Ui().RectOf(world, *world.Find("Canvas/Joystick"))->size.x / 2;
  Finger(platform::TouchPhase::Down, 0, At("Canvas/Joystick"));
  // Window y grows downwards, so minus the radius is the top edge of the pad, and full up reads as
  // +1.
  Finger(platform::TouchPhase::Motion, 0, At("Canvas/Joystick", {0, -radius}));
  Finger(platform::TouchPhase::Down, 1, At("Canvas/Attack"));
  Frame();
  EXPECT_NEAR(Axis("Vertical"), 1, 1e-3f) << "pushed all the way up";
  EXPECT_TRUE(Attacking());
  // The listener has run although the finger is still down: a control with a held input acts on
  // the press, while the plain button waits for the lift.
  EXPECT_EQ(attacks, 1);
  Finger(platform::TouchPhase::Motion, 0, At("Canvas/Button"));  // slid far off the pad
  Frame();
  EXPECT_GT(Axis("Horizontal"), 0.5f) << "it still steers";
  EXPECT_EQ(clicks, 0);
  // Only the attack finger lifts, so the attack must end and the steering go on.
  Finger(platform::TouchPhase::Up, 1, At("Canvas/Attack"));
  Frame();
  EXPECT_FALSE(Attacking());
  EXPECT_GT(Axis("Horizontal"), 0.5f);
  // The lift happens over the button, but this finger went down on the pad and belongs to it, so
  // the button must not click.
  Finger(platform::TouchPhase::Up, 0, At("Canvas/Button"));
  Frame();
  EXPECT_EQ(Axis("Horizontal"), 0);
  EXPECT_EQ(clicks, 0) << "the joystick's finger pressed nothing";
  EXPECT_EQ(attacks, 1);
}

TEST_F(Fingers, TheSameFingerIdOnTwoSurfacesIsTwoFingersAndStrayEventsAreDropped) {
  Finger(platform::TouchPhase::Down, 0, At("Canvas/Joystick", {100, 0}));
  // Finger 0 again, but on device 2. If fingers were told apart by id alone, this press would
  // replace the one on the pad and the steering would stop.
  Finger(platform::TouchPhase::Down, 0, At("Canvas/Attack"), 2);
  // The pad's centre means no steering, so if this stray finger were taken for the one on the pad,
  // the axis would fall to 0 and fail the check below.
  Finger(platform::TouchPhase::Motion, 5, At("Canvas/Joystick"));  // never went down
  Finger(platform::TouchPhase::Up, 6, At("Canvas/Button"));
  Frame();
  EXPECT_GT(Axis("Horizontal"), 0.3f);
  EXPECT_TRUE(Attacking());
  Finger(platform::TouchPhase::Up, 0, At("Canvas/Attack"), 2);
  Frame();
  EXPECT_FALSE(Attacking());
  EXPECT_GT(Axis("Horizontal"), 0.3f);
}

TEST_F(Fingers, ATapClicksOnceAndAFingerDownAgainWithoutItsUpDropsTheFirstTouch) {
  Finger(platform::TouchPhase::Down, 4, At("Canvas/Button"));
  Finger(platform::TouchPhase::Up, 4, At("Canvas/Button"));
  Frame();
  EXPECT_EQ(clicks, 1);
  Finger(platform::TouchPhase::Down, 4, At("Canvas/Button"));
  Finger(platform::TouchPhase::Down, 4, At("Canvas/Attack"));  // the up was lost
  // Lifts over the button, yet the touch it ends is the second one, which began on the attack
  // control; so the attack lets go and nothing is clicked.
  Finger(platform::TouchPhase::Up, 4, At("Canvas/Button"));
  Frame();
  EXPECT_EQ(clicks, 1) << "the first touch is let go of without a click";
  // The press and the lift came within one frame: the attack is still counted, though it is no
  // longer held once the frame has run.
  EXPECT_EQ(attacks, 1);
  EXPECT_FALSE(Attacking());
}

TEST_F(Fingers, GoingToTheBackgroundLetsGoOfEveryFinger) {
  // Both rounds use the same fixture, so each has to leave the focus, the window and the fingers
  // as it found them. The clicks are not reset: none is allowed in either round.
  for (const bool focusLost : {true, false}) {
    SCOPED_TRACE(focusLost ? "focus lost" : "minimised");
    Finger(platform::TouchPhase::Down, 0, At("Canvas/Joystick", {0, 100}));
    Finger(platform::TouchPhase::Down, 1, At("Canvas/Attack"));
    Finger(platform::TouchPhase::Down, 2, At("Canvas/Button"));
    Frame();
    // Makes sure the fingers really hold something first, or the zeros checked after the loss
    // would prove nothing.
    ASSERT_TRUE(Attacking());
    ASSERT_LT(Axis("Vertical"), -0.3f);
    if (focusLost) {
      Send(platform::FocusEvent{false});
    } else {
      Send(platform::MinimiseEvent{true});
    }
    Frame();
    EXPECT_EQ(Axis("Vertical"), 0);
    EXPECT_FALSE(Attacking());
    // The lifts arrive late, after the touches were dropped. Finger 2 even went down on the
    // button, and still must not click.
    for (std::int64_t finger : {0, 1, 2}) Finger(platform::TouchPhase::Up, finger, At("Canvas/Button"));
    Frame();
    EXPECT_EQ(clicks, 0) << "a finger let go of clicks nothing when it lifts";
    // Both are sent in either round, though only one of them undoes something. The frame that
    // follows checks that coming back does not bring the old steering back.
    Send(platform::FocusEvent{true});
    Send(platform::MinimiseEvent{false});
    Frame();
    EXPECT_EQ(Axis("Vertical"), 0);
  }
}

TEST_F(Routing, APadsLeftStickDrivesTheAxesUpPositiveUntilItIsUnplugged) {
  Send(platform::GamepadDeviceEvent{7, true});
  // The pad reports up as -1 while the game's Vertical axis is positive upwards, so the sign has
  // to be turned on the way.
  Send(platform::GamepadAxisEvent{7, platform::GamepadAxis::LeftY, -1.0f});  // SDL: pushed away
  Send(platform::GamepadAxisEvent{7, platform::GamepadAxis::LeftX, 0.5f});
  Send(platform::GamepadAxisEvent{7, platform::GamepadAxis::RightX, 1.0f});
  Send(platform::GamepadButtonEvent{7, engine::PadButton::A, true});
  Frame();
  EXPECT_GT(Axis("Vertical"), 0.8f);
  EXPECT_GT(Axis("Horizontal"), 0.2f);
  EXPECT_TRUE(runtime.GetInput().GetButton("Attack"));
  // No event brings the stick back to the middle or lets go of A; removing the pad must do both.
  Send(platform::GamepadDeviceEvent{7, false});
  Frame();
  EXPECT_EQ(Axis("Vertical"), 0);
  EXPECT_FALSE(runtime.GetInput().GetButton("Attack"));
}

TEST_F(Routing, AButtonHeldOnTwoPadsIsUpWhenBothLetGo) {
  Send(platform::GamepadButtonEvent{1, engine::PadButton::Start, true});
  Send(platform::GamepadButtonEvent{2, engine::PadButton::Start, true});
  // The first pad's release may not end the hold, because the second pad still has Start down.
  Send(platform::GamepadButtonEvent{1, engine::PadButton::Start, false});
  Frame();
  EXPECT_TRUE(runtime.GetInput().GetButton("Pause"));
  // The second pad lets go by being unplugged, without a release event, and that has to count the
  // same.
  Send(platform::GamepadDeviceEvent{2, false});
  Frame();
  EXPECT_FALSE(runtime.GetInput().GetButton("Pause"));
}

TEST_F(Routing, PausesWhileUnfocusedOrMinimisedAndLetsGoOfEverything) {
  engine::Application& application = runtime.GetApplication();
  Send(platform::KeyEvent{engine::Key::Up, true});
  Frame(30);
  Send(platform::FocusEvent{false});
  // Checked without a frame in between: the pause takes effect as soon as the event is routed.
  EXPECT_TRUE(application.Paused());
  Frame(30);
  EXPECT_EQ(Axis("Vertical"), 0) << "the key held when focus went is let go";
  Send(platform::MinimiseEvent{true});
  Send(platform::FocusEvent{true});
  // Focus and minimising are two separate reasons to pause. Getting the focus back removes one,
  // and the game goes on only when the other is gone too.
  EXPECT_TRUE(application.Paused()) << "still minimised";
  Send(platform::MinimiseEvent{false});
  EXPECT_FALSE(application.Paused());
}

}  // namespace
}  // namespace app
