/*
 * Asks the X server for the window's size where it can, otherwise takes SDL's figure.
 */
#include "engine/platform/detail/drawable_size.h"

#include <SDL2/SDL_syswm.h>

namespace engine::platform::detail {

std::pair<int, int> DrawableSize(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo reads this version and fails without it, so it is filled in first.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) != 0 &&
        attributes.width > 0 && attributes.height > 0) {
      return {attributes.width, attributes.height};
    }
  }
#endif
  // X11 windows also land here when a query fails or a side is zero.
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window, &width, &height);
  return {width, height};
}

}  // namespace engine::platform::detail
