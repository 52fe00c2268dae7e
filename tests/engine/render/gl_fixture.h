// A hidden window with a GL context for the tests that draw; they skip where none can be made.
// SDL's EGL "offscreen" driver is used unless SDL_VIDEODRIVER says otherwise: it needs no display.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "tests/support/log_capture.h"

namespace engine::render::testing {

void KeepGlDriverLoaded();

class GlTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 120;

  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    KeepGlDriverLoaded();
    // An absent driver is reported by the skip below, not by an error line.
    const ::test::QuietLog quiet;
    platform::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.hidden = true;
    options.vsync = false;
    window = platform::Window::Open(options).release();
  }
  static void TearDownTestSuite() {
    delete window;
    window = nullptr;
  }
  void SetUp() override {
    if (!window) GTEST_SKIP() << "no OpenGL 3.3 context can be made here";
  }

  static inline platform::Window* window = nullptr;
};

}  // namespace engine::render::testing
