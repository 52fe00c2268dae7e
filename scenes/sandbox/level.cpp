// The level controller of the sandbox, and the targets that replace its empty level table.
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "gameplay/auto_false.h"
#include "gameplay/game_controller.h"
#include "scenes/models/models.h"
#include "scenes/sandbox/detail/build.h"

namespace scenes::sandbox {
namespace {

constexpr float kWreckSeconds = 12;  // a rubble copy stays this long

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
  engine::World& world = site.world;
  engine::Object& wreck = models::BuildRubble(world);
  wreck.SetName("Wreck");
  wreck.AddComponent<AutoFalse>().DelayTimer = kWreckSeconds;
  wreck.SetActive(false);
  site.wreck = &wreck;

  if (!world.Service<engine::prefs::PreferenceStore>()) {
    engine::log::Warning("SANDBOX", "no preference store; the sandbox runs without a level controller");
    return;
  }
  engine::Object& holder = world.CreateObject("GameController");
  holder.AddComponent<engine::AudioSource>();
  GameController& controller = holder.AddComponent<GameController>();
  controller.rootobj = engine::Ref<engine::Object>(wreck);
  engine::Object& sound = world.CreateObject("SoundManager", &holder);
  sound.AddComponent<engine::AudioListener>();
  controller.SoundManager = engine::Ref<engine::Object>(sound);
  site.controller = &controller;
}

void BuildTargets(Site& site) {
  if (!site.controller) return;
  engine::Object& holder = site.controller->GetObject();
  holder.AddComponent<SandboxTargets>().counts = site.targets;
  if (engine::Object* player = site.player) {
    site.controller->anim = engine::Ref<engine::Animator>(player->GetComponent<engine::Animator>());
  }
}

}  // namespace scenes::sandbox
