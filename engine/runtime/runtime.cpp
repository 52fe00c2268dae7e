#include "engine/runtime/runtime.h"

namespace engine {

Runtime::Runtime(std::unique_ptr<AudioOutput> audioOutput) : world(std::make_unique<World>()) {
  world->Provide<Application>(&application);
  world->Provide<QualitySettings>(&quality);
  world->Provide<engine::Clock>(&clock);
  // Added in the order their stages need: input before the widgets read pointers and axes.
  input = &world->AddSystem(std::make_unique<Input>());
  ui = &world->AddSystem(std::make_unique<UiSystem>());
  physics = &world->AddSystem(std::make_unique<PhysicsWorld>());
  animation = &world->AddSystem(std::make_unique<AnimationSystem>());
  audio = &world->AddSystem(std::make_unique<AudioSystem>(std::move(audioOutput)));
}

void Runtime::NotifyPause(bool paused) {
  if (paused == application.Paused()) return;
  audio->SetPaused(paused);
  application.NotifyPause(*world, paused);
}

}  // namespace engine
