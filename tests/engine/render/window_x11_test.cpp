// The window under a real X server with no window manager (run through xvfb-run): there a
// fullscreen request changes SDL's idea of the window's size but not the window, so the size the
// game draws at must come from the drawable itself. Skips without an X display.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "gl_fixture.h"
#include "tests/support/log_capture.h"

// Last: the X headers define None, Bool and Status, which GoogleTest's own headers use as names.
#include <SDL2/SDL_syswm.h>

namespace {

using engine::platform::Window;

// What the X server says the window is.
std::pair<int, int> ServerSize(const Window& window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  auto* sdl = static_cast<SDL_Window*>(window.Native().window);
  if (SDL_GetWindowWMInfo(sdl, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return {0, 0};
  XWindowAttributes attributes{};
  XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes);
  return {attributes.width, attributes.height};
}

// A few frames of event pumps, as the game's loop runs them; the resizes they reported.
std::vector<std::pair<int, int>> Pump(Window& window, int frames = 40) {
  std::vector<std::pair<int, int>> resizes;
  for (int i = 0; i < frames; ++i) {
    std::vector<engine::platform::Event> events;
    window.PollEvents(events);
    for (const auto& event : events) {
      if (const auto* resize = std::get_if<engine::platform::ResizeEvent>(&event))
        resizes.emplace_back(resize->width, resize->height);
    }
    SDL_Delay(5);
  }
  return resizes;
}

TEST(WindowX11, TheDrawableSizeFollowsTheWindowThroughFullscreenChanges) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
  ::unsetenv("SDL_VIDEODRIVER");
  engine::render::testing::KeepGlDriverLoaded();
  const test::QuietLog quiet;
  engine::platform::WindowOptions options;
  options.width = 1000;
  options.height = 600;
  options.vsync = false;
  std::unique_ptr<Window> window = Window::Open(options);
  if (!window) GTEST_SKIP() << "no OpenGL 3.3 window here";
  if (ServerSize(*window).first == 0) GTEST_SKIP() << "not an X11 window";
  Pump(*window);
  const auto drawn = [&] { return std::pair{window->Width(), window->Height()}; };
  EXPECT_EQ(drawn(), ServerSize(*window));
  for (const bool fullscreen : {true, false, true, false}) {
    SCOPED_TRACE(fullscreen ? "fullscreen" : "windowed");
    window->SetFullscreen(fullscreen);
    Pump(*window);
    EXPECT_EQ(drawn(), ServerSize(*window)) << "the game draws at the window's real size";
  }
  // A resize the server carries out arrives as one ResizeEvent of the new size.
  SDL_SetWindowSize(static_cast<SDL_Window*>(window->Native().window), 800, 500);
  const std::vector<std::pair<int, int>> resizes = Pump(*window);
  EXPECT_EQ(ServerSize(*window), (std::pair{800, 500}));
  EXPECT_EQ(drawn(), (std::pair{800, 500}));
  ASSERT_FALSE(resizes.empty());
  EXPECT_EQ(resizes.back(), (std::pair{800, 500}));
}

}  // namespace
