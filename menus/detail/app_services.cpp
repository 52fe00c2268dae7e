/*
 * Passes web page and quit requests from the menus to the world's application service; in a world
 * without one the request is dropped with a warning, so callers need no check of their own.
 */
#include "menus/detail/app_services.h"

#include "engine/core/log.h"
#include "engine/platform/application.h"

namespace menus::detail {

void OpenPage(const engine::World& world, std::string_view address) {
  if (engine::Application* application = world.GetServices().application) {
    application->OpenWebPage(address);
    return;
  }
  engine::log::Warning("MENUS", "no application service; the page '", address, "' is not opened");
}

void QuitApplication(const engine::World& world) {
  if (engine::Application* application = world.GetServices().application) {
    application->Quit();
    return;
  }
  engine::log::Warning("MENUS", "no application service; quit is ignored");
}

}  // namespace menus::detail
