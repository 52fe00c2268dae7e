// The clip players and state machines of the animated models. The controllers are shared by every
// model of a family (they are immutable once made).
#include <memory>
#include <vector>

#include "engine/anim/anim.h"
#include "scenes/models/clip_names.h"
#include "scenes/models/models.h"

namespace scenes::models {
namespace {

using Controller = std::shared_ptr<const engine::AnimatorController>;

// Both states lie on the overlay layer, apart from the gait clips that AddPlayerAnimation gives
// the ClipPlayer. The trigger starts the catch from any state; the way back has no condition, so
// no caller has to end the lunge.
Controller PlayerController() {
  auto states = std::make_shared<engine::AnimatorController>();
  const engine::ClipDef rest{clips::kCatchRest, 1.0f, true, clips::kOverlayLayer};
  const engine::ClipDef lunge{clips::kCatch, 0.7f, false, clips::kOverlayLayer};
  states->AddState("rest", rest).AddState("catch", lunge);
  states->AddTransition({engine::kAnyState, "catch", {engine::OnTrigger(params::kIsAttack)}, 0.1f});
  states->AddTransition({"catch", "rest", {}, 0.2f, 1.0f});
  return states;
}

// Each direction has its own flag, so clearing kRun alone does not bring the prey back to a walk:
// kWalk must be true. Whoever sets one should clear the other, since with both true each state has
// its exit condition met.
Controller PreyController() {
  auto states = std::make_shared<engine::AnimatorController>();
  states->AddState("walk", {clips::kWalk, 1.0f}).AddState("run", {clips::kRun, 0.5f});
  states->AddTransition({"walk", "run", {engine::IfTrue(params::kRun)}, 0.2f});
  states->AddTransition({"run", "walk", {engine::IfTrue(params::kWalk)}, 0.3f});
  return states;
}

Controller BuildingController() {
  auto states = std::make_shared<engine::AnimatorController>();
  states->AddState("idle", {clips::kIdle, 1.0f}).AddState("vibrate", {clips::kShake, 0.16f});
  states->AddTransition({"idle", "vibrate", {engine::IfTrue(params::kVibrate)}, 0.05f});
  states->AddTransition({"vibrate", "idle", {engine::IfTrue(params::kIdle)}, 0.2f});
  return states;
}

// One flag drives both directions, so a captor stands while kIdle is true and walks once it is
// false, with no second flag to keep in step.
Controller CaptorController() {
  auto states = std::make_shared<engine::AnimatorController>();
  states->AddState("walk", {clips::kWalk, 1.0f}).AddState("idle", {clips::kIdle, 2.0f});
  states->AddTransition({"walk", "idle", {engine::IfTrue(params::kIdle)}, 0.25f});
  states->AddTransition({"idle", "walk", {engine::IfFalse(params::kIdle)}, 0.25f});
  return states;
}

// Each Make function instantiates its own copy of this template, and so its own static: the
// controller is built on the first call and the same pointer is returned from then on.
template <Controller (*Make)()>
const Controller& Shared() {
  static const Controller controller = Make();
  return controller;
}

}  // namespace

// The AnimalController set up in scenes/kit/player.cpp refers to the idle, walk, walk back, run
// and attack clips by these same names, so a clip renamed or dropped here must change there too.
void AddPlayerAnimation(engine::Object& root) {
  root.AddComponent<engine::ClipPlayer>(std::vector<engine::ClipDef>{
      {clips::kIdle, 3.0f},
      {clips::kWalk, gaits::kWalkSeconds},
      {clips::kWalkBack, gaits::kWalkBackSeconds},
      {clips::kRun, gaits::kRunSeconds},
      {clips::kAttack, 0.6f},
      {clips::kCaged, 1.0f},
  });
  root.AddComponent<engine::Animator>(Shared<PlayerController>());
}

void AddPreyAnimation(engine::Object& root) { root.AddComponent<engine::Animator>(Shared<PreyController>()); }

void AddBuildingAnimation(engine::Object& root) {
  root.AddComponent<engine::Animator>(Shared<BuildingController>());
}

void AddCaptorAnimation(engine::Object& root) {
  root.AddComponent<engine::Animator>(Shared<CaptorController>());
}

}  // namespace scenes::models
