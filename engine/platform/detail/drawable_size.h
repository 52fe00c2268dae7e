// The size in pixels a window's GL drawable really has. SDL reports the size it last asked for:
// under X without a window manager a fullscreen request changes SDL's idea of the size (to the
// desktop's) while the server keeps the window as it was, so on X11 the server is asked; other
// video drivers answer through SDL. Costs a round trip to the X server: call it when the size may
// have changed, not every frame. Kept apart because the X headers define names (None, Status,
// Bool) that clash with ordinary code.
#pragma once

#include <SDL2/SDL.h>

#include <utility>

namespace engine::platform::detail {

std::pair<int, int> DrawableSize(SDL_Window* window);

}  // namespace engine::platform::detail
