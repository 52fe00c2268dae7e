// The window lives in engine/platform; it is tested here, next to the renderer that needs its context.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>

#include "gl_fixture.h"
#include "tests/support/temporary_folder.h"

namespace engine::platform {
namespace {

// Feeds made-up SDL events to the fixture's window and looks at the engine events that come out.
// The helpers go through SDL's real queue, so hints, filters and the window's own state all take
// part. State carries over from one pump to the next within a test, which the minimise and hide
// tests depend on.
class WindowTest : public render::testing::GlTest {
 protected:
  // Pushes `event` through SDL's queue and returns what the pump made of everything queued.
  std::vector<Event> Pump(SDL_Event event) {
    std::vector<Event> drained;
    // Taken out into a list of its own, so the result below can be compared with an exact count.
    window->PollEvents(drained);  // whatever window creation queued
    event.common.timestamp = SDL_GetTicks();
    // SDL answers 1 when the event was queued, 0 when a filter dropped it and a negative number on
    // an error, so anything but 1 would make the test meaningless.
    EXPECT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    std::vector<Event> events;
    window->PollEvents(events);
    return events;
  }
  std::vector<Event> PumpWindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    // Window events carry the SDL number of the window they are meant for, so this has to be the
    // one of the fixture's window.
    event.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window->Native().window));
    return Pump(event);
  }
};

SDL_Event KeyPress(Uint32 type, SDL_Scancode code) {
  SDL_Event event{};
  event.type = type;
  // Only the scancode is set, so the tests expect keys to be told by their place on the keyboard
  // and not by the character the layout gives them.
  event.key.keysym.scancode = code;
  return event;
}

TEST_F(WindowTest, TranslatesKeysToTheEngineKeys) {
  struct Case {
    SDL_Scancode code;
    Key key;
  };
  // Two scancodes may lead to one engine key, as Return and the keypad's Enter do. A key the
  // engine has no name for still makes an event, with Key::Unknown, rather than vanishing.
  const Case cases[] = {{SDL_SCANCODE_W, Key::W},
                        {SDL_SCANCODE_LEFT, Key::Left},
                        {SDL_SCANCODE_SPACE, Key::Space},
                        {SDL_SCANCODE_ESCAPE, Key::Escape},
                        {SDL_SCANCODE_F11, Key::F11},
                        {SDL_SCANCODE_RETURN, Key::Return},
                        {SDL_SCANCODE_Q, Key::Q},
                        {SDL_SCANCODE_KP_ENTER, Key::Return},
                        {SDL_SCANCODE_RSHIFT, Key::RightShift},
                        {SDL_SCANCODE_MUTE, Key::Unknown}};
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(c.code));
    for (const bool down : {true, false}) {
      const std::vector<Event> events = Pump(KeyPress(down ? SDL_KEYDOWN : SDL_KEYUP, c.code));
      ASSERT_EQ(events.size(), 1u);
      const auto* key = std::get_if<KeyEvent>(&events[0]);
      ASSERT_TRUE(key);
      EXPECT_EQ(key->key, c.key);
      EXPECT_EQ(key->down, down);
    }
  }
}

TEST_F(WindowTest, ReportsMinimiseAndRestoreOnceEach) {
  auto minimised = PumpWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  ASSERT_EQ(minimised.size(), 1u);
  EXPECT_TRUE(std::get<MinimiseEvent>(minimised[0]).minimised);
  // This restore is reported only because the minimise above came first; the same event once more,
  // below, yields nothing.
  auto restored = PumpWindowEvent(SDL_WINDOWEVENT_RESTORED);
  ASSERT_EQ(restored.size(), 1u);
  EXPECT_FALSE(std::get<MinimiseEvent>(restored[0]).minimised);
  // The end of a maximise is also RESTORED; it must not read as a resume.
  EXPECT_TRUE(PumpWindowEvent(SDL_WINDOWEVENT_RESTORED).empty());
}

TEST_F(WindowTest, AWindowHiddenAfterItShowedGoesToTheBackgroundUntilShownAgain) {
  EXPECT_TRUE(PumpWindowEvent(SDL_WINDOWEVENT_SHOWN).empty()) << "a first showing";
  auto hidden = PumpWindowEvent(SDL_WINDOWEVENT_HIDDEN);
  ASSERT_EQ(hidden.size(), 1u);
  EXPECT_TRUE(std::get<MinimiseEvent>(hidden[0]).minimised);
  // The window already counts as in the background, so a second HIDDEN is no change and makes no
  // event.
  EXPECT_TRUE(PumpWindowEvent(SDL_WINDOWEVENT_HIDDEN).empty());
  auto shown = PumpWindowEvent(SDL_WINDOWEVENT_SHOWN);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_FALSE(std::get<MinimiseEvent>(shown[0]).minimised);
}

TEST_F(WindowTest, ReportsFocusAndQuit) {
  auto lost = PumpWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  ASSERT_EQ(lost.size(), 1u);
  EXPECT_FALSE(std::get<FocusEvent>(lost[0]).gained);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  auto events = Pump(quit);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<QuitEvent>(events[0]));
}

TEST_F(WindowTest, TouchKeepsNormalisedPositions) {
  SDL_Event event{};
  event.type = SDL_FINGERDOWN;
  // The two numbers differ, so mixing up the device and the finger would show. The position stays
  // a share of the window, 0 to 1, and is not turned into pixels.
  event.tfinger.touchId = 2;
  event.tfinger.fingerId = 7;
  event.tfinger.x = 0.25f;
  event.tfinger.y = 0.75f;
  auto events = Pump(event);
  ASSERT_EQ(events.size(), 1u);
  const auto& touch = std::get<TouchEvent>(events[0]);
  EXPECT_EQ(touch.phase, TouchPhase::Down);
  EXPECT_EQ(touch.device, 2);
  EXPECT_EQ(touch.finger, 7);
  EXPECT_FLOAT_EQ(touch.x, 0.25f);
  EXPECT_FLOAT_EQ(touch.y, 0.75f);
}

// A finger reaches the game as a finger only, the mouse as the mouse only: SDL is told to make no
// stand-ins, and those that come anyway are dropped.
TEST_F(WindowTest, TouchAndMouseMakeNoStandInsForEachOther) {
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS), "0");
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_MOUSE_TOUCH_EVENTS), "0");
  struct Case {
    const char* name;
    Uint32 type;
    bool standIn;
  };
  const Case cases[] = {{"a press", SDL_MOUSEBUTTONDOWN, true},
                        {"a release", SDL_MOUSEBUTTONUP, true},
                        {"a move", SDL_MOUSEMOTION, true},
                        {"a finger", SDL_FINGERDOWN, true},
                        {"a real press", SDL_MOUSEBUTTONDOWN, false},
                        {"a real finger", SDL_FINGERUP, false}};
  for (const Case& c : cases) {
    SDL_Event event{};
    event.type = c.type;
    if (c.type == SDL_MOUSEMOTION) {
      event.motion.which = c.standIn ? SDL_TOUCH_MOUSEID : 0;
    } else if (c.type == SDL_FINGERDOWN || c.type == SDL_FINGERUP) {
      event.tfinger.touchId = c.standIn ? SDL_MOUSE_TOUCHID : 1;
    } else {
      event.button.which = c.standIn ? SDL_TOUCH_MOUSEID : 0;
      event.button.button = SDL_BUTTON_LEFT;
    }
    EXPECT_EQ(Pump(event).size(), c.standIn ? 0u : 1u) << c.name;
  }
}

TEST_F(WindowTest, GamepadAxesAreScaledToUnitRange) {
  struct Case {
    Uint8 axis;
    Sint16 raw;
    GamepadAxis expected;
    float value;
  };
  // A signed 16-bit axis reaches one step further down than up: -32768 / 32767 would be slightly
  // below -1, yet the result must be -1.
  const Case cases[] = {{SDL_CONTROLLER_AXIS_LEFTX, 32767, GamepadAxis::LeftX, 1},
                        {SDL_CONTROLLER_AXIS_LEFTY, -32768, GamepadAxis::LeftY, -1},
                        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0, GamepadAxis::RightTrigger, 0}};
  for (const Case& c : cases) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.which = 3;
    event.caxis.axis = c.axis;
    event.caxis.value = c.raw;
    auto events = Pump(event);
    ASSERT_EQ(events.size(), 1u);
    const auto& axis = std::get<GamepadAxisEvent>(events[0]);
    EXPECT_EQ(axis.gamepad, 3);
    EXPECT_EQ(axis.axis, c.expected);
    EXPECT_FLOAT_EQ(axis.value, c.value);
  }
}

TEST_F(WindowTest, HandsRawEventsToTheObserverFirst) {
  std::vector<Uint32> seen;
  window->SetNativeEventObserver(
      [&](const void* e) { seen.push_back(static_cast<const SDL_Event*>(e)->type); });
  Pump(KeyPress(SDL_KEYDOWN, SDL_SCANCODE_A));
  // The observer holds a reference to `seen`, so it is taken off before that vector goes out of
  // scope; a later pump would otherwise write to a dead object.
  window->SetNativeEventObserver({});
  ASSERT_FALSE(seen.empty());
  // The observer also sees whatever was waiting in the queue before the key, so only the last type
  // is compared and not the number of them.
  EXPECT_EQ(seen.back(), static_cast<Uint32>(SDL_KEYDOWN));
}

// Top half green, bottom half blue, drawn straight into the back buffer.
void PaintHalves(int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glEnable(GL_SCISSOR_TEST);
  // OpenGL counts rows from the bottom, so the upper half starts at height / 2. Taking the
  // remainder as its height covers odd sizes: of 181 rows, 91 are green and 90 blue. The scissor
  // limits glClear to that part.
  glScissor(0, height / 2, width, height - height / 2);
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glScissor(0, 0, width, height / 2);
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // Left on, the scissor would also cut off whatever is cleared or drawn afterwards.
  glDisable(GL_SCISSOR_TEST);
}

TEST_F(WindowTest, ScreenshotsStartAtTheTopRowAndRoundTripThroughPng) {
  PaintHalves(window->Width(), window->Height());
  // Read before any swap, since what the back buffer holds after SwapBuffers is undefined.
  // SaveScreenshot below needs the same picture, so the swap waits until both are done.
  const Image image = window->ReadBackBuffer();
  ASSERT_EQ(image.width, window->Width());
  ASSERT_EQ(image.height, window->Height());
  EXPECT_EQ(image.rgba[1], 255) << "the first row is the top one: green";
  // Each pixel is four bytes, red, green, blue and alpha, so the second byte from the end is the
  // last pixel's blue.
  EXPECT_EQ(image.rgba[image.rgba.size() - 2], 255) << "the last row is blue";
  EXPECT_EQ(image.rgba[3], 255) << "opaque";

  const ::test::TemporaryFolder folder;
  const auto file = folder.Path() / "window_test.png";
  ASSERT_TRUE(window->SaveScreenshot(file));
  window->SwapBuffers();
  int width = 0, height = 0, channels = 0;
  // The 4 asks for RGBA whatever the file holds, so the bytes line up with the image's. PNG loses
  // nothing, so they must be equal.
  stbi_uc* loaded = stbi_load(file.c_str(), &width, &height, &channels, 4);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(width, image.width);
  EXPECT_EQ(height, image.height);
  EXPECT_TRUE(std::equal(image.rgba.begin(), image.rgba.end(), loaded));
  stbi_image_free(loaded);
}

TEST_F(WindowTest, TogglesFullscreenAndBack) {
  window->ToggleFullscreen();
  EXPECT_TRUE(window->Fullscreen());
  // The second toggle also leaves the window as the test found it.
  window->ToggleFullscreen();
  EXPECT_FALSE(window->Fullscreen());
}

TEST_F(WindowTest, RefusesToWriteAnEmptyImage) {
  const ::test::QuietLog quiet;
  // The refusal comes back as false and not as an exception, so a caller has to look at the
  // result.
  EXPECT_FALSE(WritePng(Image{}, std::filesystem::temp_directory_path() / "never.png"));
}

}  // namespace
}  // namespace engine::platform
