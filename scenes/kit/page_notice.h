// scenes/kit/page_notice: the short line a screen shows when a web page could not be opened, so a
// press on a link button that found no browser is not a press on nothing.
//
// PageNotice watches the Application's count of failed opens (engine/platform/application.h);
// each time it rises while the behaviour's object is active, the notice shows for `seconds` of real
// time and then hides. Each activation starts from the count of that moment, so failures while
// the screen was away are not shown on its return. Without an Application nothing shows.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"

namespace scenes::kit {

class PageNotice final : public engine::Behaviour {
 public:
  engine::Ref<engine::Object> notice;  // shown while the line is up
  float seconds = 4;

  void OnEnable() override;
  void Update() override;

 private:
  const engine::Application* application = nullptr;  // the world's, looked up at OnEnable
  std::uint64_t seen = 0;
  float left = 0;
};

// The notice, hidden, at `rect` under `parent`; its PageNotice sits on `parent`.
void AddPageNotice(engine::World& world, engine::Object& parent, const engine::UiRect& rect);

}  // namespace scenes::kit
