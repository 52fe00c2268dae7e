// menus/detail: the application services the menus' buttons ask for (web pages, quit).
#pragma once

#include <string_view>

#include "engine/core/world.h"

namespace menus::detail {

// Opens the page through the world's Application (which refuses anything but a web address).
void OpenPage(const engine::World& world, std::string_view address);
void QuitApplication(const engine::World& world);

}  // namespace menus::detail
