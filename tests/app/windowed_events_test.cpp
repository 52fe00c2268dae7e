// What the window's events do to a running game, without a window.
#include "app/windowed_events.h"

#include <gtest/gtest.h>

namespace app {
namespace {

namespace platform = engine::platform;

// Thirty of these steps make half a second of game time, the span the tests give an axis to travel
// after a key goes down.
constexpr float kStep = 1.0f / 60;

// Members initialise in declaration order, so runtime has to stay first: world refers into it and
// router is built from it. The router and the interface are both given 1920x1080 and must agree,
// because clicks are checked against widgets laid out for that size.
struct Routing : ::testing::Test {
  engine::Runtime runtime;
  engine::World& world = runtime.GetWorld();
  EventRouter router{runtime, 1920, 1080};
  LoopRequests requests;
  int clicks = 0;

  Routing() { runtime.Ui().SetWindowSize(1920, 1080); }

  // Loop requests and the paused state are checked straight after a Send. Axes, buttons and clicks
  // are read after a Frame, once the world has stepped.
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
    // Centred on (960, 540), the rectangle spans x 860 to 1060 and y 490 to 590. Positions in the
    // tests below depend on these bounds.
    object.AddComponent<engine::UiRect>(engine::UiRect::Fixed({0.5f, 0.5f}, {0, 0}, {200, 100}));
    object.AddComponent<engine::Button>().AddListener([this] { ++clicks; });
  }
};

TEST_F(Routing, KeysDriveTheAxesAndButtons) {
  Send(platform::KeyEvent{engine::Key::Right, true});
  Send(platform::KeyEvent{engine::Key::Space, true});
  Frame(30);
  EXPECT_GT(Axis("Horizontal"), 0.9f);
  EXPECT_TRUE(runtime.GetInput().GetButton("Attack"));
  Send(platform::KeyEvent{engine::Key::Right, false});
  Send(platform::KeyEvent{engine::Key::Escape, true});
  // A single frame, because GetButtonDown is about the moment of the press, not the time the key
  // stays held.
  Frame();
  EXPECT_TRUE(runtime.GetInput().GetButtonDown("Pause"));
  EXPECT_FALSE(requests.quit || requests.toggleOverlay || requests.screenshot);
}

TEST_F(Routing, FunctionKeysAskTheLoopOnTheirFirstPressOnly) {
  struct Case {
    engine::Key key;
    // The pointer to member names the flag a key must raise, so one loop body can check all three
    // keys.
    bool LoopRequests::*request;
  };
  const Case cases[] = {{engine::Key::F3, &LoopRequests::toggleOverlay},
                        {engine::Key::F11, &LoopRequests::toggleFullscreen},
                        {engine::Key::F12, &LoopRequests::screenshot}};
  for (const Case& c : cases) {
    requests = {};
    // The third field marks an auto-repeat. It is sent before the real press, which would raise
    // the flag and make the check for false meaningless.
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
  // The release is 5 pixels away on both axes but still inside the button, so it completes the
  // click.
  Send(platform::MouseButtonEvent{platform::MouseButton::Left, false, 965, 545});
  Frame();
  EXPECT_EQ(clicks, 1);
  // Finger 0 is not the mouse: its tap outside does not disturb the mouse press held on the button.
  Send(platform::MouseButtonEvent{platform::MouseButton::Left, true, 960, 540});
  // Touches come as fractions of the window: 0.05 of 1920x1080 is pixel (96, 54), well outside the
  // button.
  Send(platform::TouchEvent{platform::TouchPhase::Down, 0, 0.05f, 0.05f});
  Send(platform::TouchEvent{platform::TouchPhase::Up, 0, 0.05f, 0.05f});
  Send(platform::MouseButtonEvent{platform::MouseButton::Left, false, 960, 540});
  Frame();
  // If finger 0 shared the mouse's pointer, its release outside would have ended the held press
  // and the count would have stayed at 1.
  EXPECT_EQ(clicks, 2);
}

TEST_F(Routing, TouchPositionsFollowTheWindowSize) {
  AddButton();
  Send(platform::ResizeEvent{960, 540});
  EXPECT_EQ(runtime.Ui().WindowSize(), glm::vec2(960, 540));
  // Half of the new size is (480, 270), the middle of the window. A router still multiplying by
  // 1920x1080 would give (960, 540), the far corner, and miss the button. The release at 0.52 is
  // about 19 pixels to the right.
  Send(platform::TouchEvent{platform::TouchPhase::Down, 3, 0.5f, 0.5f});
  Send(platform::TouchEvent{platform::TouchPhase::Up, 3, 0.52f, 0.5f});
  Frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(Routing, APadsLeftStickDrivesTheAxesUpPositiveUntilItIsUnplugged) {
  Send(platform::GamepadDeviceEvent{7, true});
  Send(platform::GamepadAxisEvent{7, platform::GamepadAxis::LeftY, -1.0f});  // SDL: pushed away
  Send(platform::GamepadAxisEvent{7, platform::GamepadAxis::LeftX, 0.5f});
  Send(platform::GamepadAxisEvent{7, platform::GamepadAxis::RightX, 1.0f});
  Send(platform::GamepadButtonEvent{7, platform::GamepadButton::A, true});
  Frame();
  EXPECT_GT(Axis("Vertical"), 0.8f);
  EXPECT_GT(Axis("Horizontal"), 0.2f);
  EXPECT_TRUE(runtime.GetInput().GetButton("Attack"));
  Send(platform::GamepadDeviceEvent{7, false});
  Frame();
  // Exactly 0 after one frame: the unplugged stick is dropped at once instead of easing back, and
  // A counts as released although no release event was sent.
  EXPECT_EQ(Axis("Vertical"), 0);
  EXPECT_FALSE(runtime.GetInput().GetButton("Attack"));
}

TEST_F(Routing, AButtonHeldOnTwoPadsIsUpWhenBothLetGo) {
  // Neither pad is announced by a device event here; their button events count all the same.
  Send(platform::GamepadButtonEvent{1, platform::GamepadButton::Start, true});
  Send(platform::GamepadButtonEvent{2, platform::GamepadButton::Start, true});
  Send(platform::GamepadButtonEvent{1, platform::GamepadButton::Start, false});
  Frame();
  EXPECT_TRUE(runtime.GetInput().GetButton("Pause"));
  // Pad 2 never sends a release. Unplugging it must count as letting go, or Pause would stay held
  // with no pad left to free it.
  Send(platform::GamepadDeviceEvent{2, false});
  Frame();
  EXPECT_FALSE(runtime.GetInput().GetButton("Pause"));
}

TEST_F(Routing, PausesWhileUnfocusedOrMinimisedAndLetsGoOfEverything) {
  engine::Application& application = runtime.GetApplication();
  Send(platform::KeyEvent{engine::Key::Up, true});
  Frame(30);
  Send(platform::FocusEvent{false});
  EXPECT_TRUE(application.Paused());
  Frame(30);
  EXPECT_EQ(Axis("Vertical"), 0) << "the key held when focus went is let go";
  Send(platform::MinimiseEvent{true});
  // Focus and minimising are separate reasons to pause. Regaining focus clears one of them, and
  // the game resumes when both are gone.
  Send(platform::FocusEvent{true});
  EXPECT_TRUE(application.Paused()) << "still minimised";
  Send(platform::MinimiseEvent{false});
  EXPECT_FALSE(application.Paused());
}

}  // namespace
}  // namespace app
