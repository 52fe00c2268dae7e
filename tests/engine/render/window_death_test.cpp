// The window's assertions against a caller's mistakes stop the program with their message.
#include <gtest/gtest.h>

#include "engine/platform/window.h"
#include "tests/support/death_test.h"

namespace engine::platform {
namespace {

class WindowDeathTest : public test::DeathTest {};

TEST_F(WindowDeathTest, AWindowWithoutASizeStopsWithItsMessage) {
  const struct {
    const char* what;
    int width;
    int height;
  } sizes[] = {{"no width", 0, 120}, {"no height", 160, 0}, {"a negative width", -160, 120}};
  for (const auto& size : sizes) {
    WindowOptions options;
    options.width = size.width;
    options.height = size.height;
    options.hidden = true;
    EXPECT_DEATH((void)Window::Open(options), "the size must be positive") << size.what;
  }
}

}  // namespace
}  // namespace engine::platform
