// scenes/kit/loading: the loading screen every scene change shows: a caption and a bar that
// fills across the 3 seconds of game time the change waits.
//
// The bar starts empty each time the screen becomes active and is full after `seconds`; it
// follows scaled game time, as the wait it shows does. Hiding the screen is the owner's job.
#pragma once

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"

namespace scenes::kit {

class LoadingProgress final : public engine::Behaviour {
 public:
  engine::Ref<engine::FillImage> bar;
  float seconds = 3;

  void OnEnable() override;
  void Update() override;

 private:
  float elapsed = 0;
};

// A full-screen loading panel under `parent`, inactive unless `shown`; pointer presses stop there.
engine::Object& AddLoadingScreen(engine::World& world, const char* name, engine::Object& parent,
                                 bool shown = false);

}  // namespace scenes::kit
