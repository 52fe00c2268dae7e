#include "gameplay/animal_controller.h"

#include <array>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace {

using C = AnimalController;

// The thresholds are the 32-bit floats; a float axis is compared against them strictly, so 0.1f
// and 0.9f themselves match neither the walk nor the run case.
constexpr float kLow = 0.1f;
constexpr float kHigh = 0.9f;

struct Gait {
  bool (*holds)(float h, float v);
  float C::*speed;  // nullptr: no move
  std::string C::*clip;
};

// First match wins. A leftward turn (any h < 0) walks forward at the vertical value as it is,
// a rightward one only for 0.1 < h < 0.9: the asymmetry is how the animal is meant to handle.
constexpr std::array<Gait, 5> kGaits = {{
    {[](float, float v) { return kLow < v && v < kHigh; }, &C::WalkSpeed_Forward, &C::WalkFroward_Anim},
    {[](float, float v) { return v > kHigh; }, &C::RunSpeed, &C::Run_Anim},
    {[](float h, float) { return h < 0 || (kLow < h && h < kHigh); }, &C::WalkSpeed_Forward,
     &C::WalkFroward_Anim},
    {[](float, float v) { return v < 0; }, &C::WalkSpeed_Back, &C::WalkBack_Anim},
    {[](float, float) { return true; }, nullptr, &C::Idle_Anim},
}};

}  // namespace

C::Step C::Choose(float h, float v) const {
  if (Attack) return {0, Attack_Anim};
  for (const Gait& gait : kGaits) {
    if (!gait.holds(h, v)) continue;
    return {gait.speed ? v * this->*gait.speed : 0.0f, this->*gait.clip};
  }
  return {0, Idle_Anim};  // unreachable: the last gait always holds
}

void C::Start() {
  Instance = engine::Ref<AnimalController>(this);
  clipPlayer = engine::Ref<engine::ClipPlayer>(GetObject().GetComponent<engine::ClipPlayer>());
  if (!clipPlayer) {
    engine::log::Warning("GAMEPLAY", "AnimalController on '", GetObject().Path(),
                         "' has no ClipPlayer on its object; it moves without clips");
  }
  input = GetWorld().GetServices().input;
  if (!input) {
    engine::log::Warning("GAMEPLAY", "AnimalController on '", GetObject().Path(),
                         "': the world has no engine::Input; the axes read 0");
  }
}

float C::Axis(std::string_view name) { return input ? input->GetAxis(name) : 0.0f; }

void C::Update() {
  const float h = Axis("Horizontal");
  const float v = Axis("Vertical");
  const float dt = GetWorld().GetTime().scaledDeltaTime;
  engine::Object& object = GetObject();

  // A zero turn or step leaves the transform untouched, so a still animal lets physics sleep.
  const float turn = h * RotateSpeed * dt;
  if (turn != 0) object.Rotate({0, turn, 0});
  const Step step = Choose(h, v);
  const float distance = step.speedPerSecond * dt;
  if (distance != 0) object.Translate({0, 0, distance});
  if (engine::ClipPlayer* player = clipPlayer.Get()) player->CrossFade(step.clip, 0.3f);
}
