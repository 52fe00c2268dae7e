// The level controller of the sandbox with the targets that replace its empty level table, the
// player animal, the camera and the heads-up display.
#include "engine/core/log.h"
#include "gameplay/game_controller.h"
#include "scenes/models/models.h"
#include "scenes/sandbox/detail/build.h"

namespace scenes::sandbox {
namespace {

const Spot kSpawn{0, -72, 0};

// Fills the level controller's six counters once, after the controller's own set-up has zeroed
// them (it sits after the controller on the same object, so it starts after it).
class SandboxTargets : public engine::Behaviour {
 public:
  Targets counts{};

  void Start() override {
    GameController* controller = GetObject().GetComponent<GameController>();
    if (!controller) return;
    for (std::size_t i = 0; i < counts.size(); ++i) controller->*GameController::kCounters[i] = counts[i];
  }
};

}  // namespace

void BuildLevelController(Site& site) {
  site.controller = kit::BuildLevelController(site.world, site.sounds).controller;
  if (!site.controller)
    engine::log::Warning("SANDBOX", "no preference store; the sandbox runs without a level controller");
}

void BuildTargets(Site& site) {
  if (!site.controller) return;
  engine::Object& holder = site.controller->GetObject();
  holder.AddComponent<SandboxTargets>().counts = site.targets;
  if (engine::Object* player = site.player) {
    site.controller->anim = engine::Ref<engine::Animator>(player->GetComponent<engine::Animator>());
  }
}

void BuildPlayer(Site& site) {
  engine::Object& animal = kit::BuildPlayer(site.world, site.options.kind, site.options.variant);
  kit::Place(animal, kSpawn);
  site.player = &animal;
  kit::BuildCamera(site.world, models::PlayerBodySize(site.options.kind).height, kSpawn, site.obstacles);
}

void BuildHud(Site& site) {
  if (!site.controller) return;
  using gameplay::Target;
  const kit::CounterBar bar{"Targets", {gameplay::kAllTargets.begin(), gameplay::kAllTargets.end()}};
  kit::BuildHud(site.world, *site.controller, {&bar, 1});
}

}  // namespace scenes::sandbox
