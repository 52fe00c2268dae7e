// Sounds, effects and the breakable props.
#include "scenes/kit/props.h"

#include <string>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "gameplay/auto_false.h"
#include "gameplay/breakhouse.h"
#include "gameplay/level_targets.h"
#include "gameplay/object_break.h"
#include "scenes/effect_motion.h"
#include "scenes/feel/feedback.h"
#include "scenes/kit/placing.h"
#include "scenes/models/models.h"

namespace scenes::kit {
namespace {

// Each frame of contact past 0.2 s knocks again (200 N s upward): heavy enough that a few knocks
// make a hop rather than a launch.
constexpr float kBuildingMass = 300;
constexpr float kEffectSeconds = 1.5f;

// Enough to tell two bites apart, too little to sound like another animal.
constexpr float kPitchSpreadSemitones = 1.5f;
constexpr float kVolumeSpread = 0.25f;
constexpr int kMostTakes = 8;

// The effect shown at a break also bursts the prop's look into debris, with its points.
void AddCue(engine::Object& effect, const engine::Object& prop, feel::CueKind kind, int points) {
  auto& cue = effect.AddComponent<feel::FeedbackCue>();
  cue.kind = kind;
  cue.points = points;
  cue.TakeLookOf(prop);
}

}  // namespace

// A plain `name`.wav wins: when it exists, the numbered takes are not looked at. Otherwise the
// takes are gathered from 1 upward.
engine::AudioClip LoadTakes(const std::filesystem::path& folder, std::string_view name) {
  const std::string stem(name);
  // With an error code, exists() reports a file system error as false instead of throwing, so a
  // folder that cannot be read ends up as a missing sound.
  std::error_code ignored;
  if (std::filesystem::exists(folder / (stem + ".wav"), ignored))
    return engine::AudioClip::LoadWav(folder / (stem + ".wav"));
  std::vector<engine::AudioClip> takes;
  for (int take = 1; take <= kMostTakes; ++take) {
    const std::filesystem::path file = folder / (stem + "_" + std::to_string(take) + ".wav");
    // The first gap ends the search: with _1, _2 and _4 in the folder, the clip has two takes and
    // _4 is not loaded.
    if (!std::filesystem::exists(file, ignored)) break;
    takes.push_back(engine::AudioClip::LoadWav(file));
  }
  // A missing sound is only logged; the caller still gets a clip under this name, made from no
  // takes.
  if (takes.empty()) engine::log::Warning("AUDIO", "no sound '", stem, "' in ", folder.string());
  return engine::AudioClip::Takes(stem, std::move(takes));
}

Sounds LoadSounds(const std::optional<std::filesystem::path>& folder) {
  if (!folder) return {};
  // The three steps stand in StepSize order, because AddFootsteps picks one by the enum's value:
  // Small 0, Medium 1, Large 2.
  return {.crunch = LoadTakes(*folder, "crunch"),
          .smash = LoadTakes(*folder, "smash"),
          .typing = LoadTakes(*folder, "typing_click"),
          .button = LoadTakes(*folder, "click"),
          .coin = LoadTakes(*folder, "coin"),
          .steps = {LoadTakes(*folder, "step_small"), LoadTakes(*folder, "step_medium"),
                    LoadTakes(*folder, "step_large")},
          .siren = LoadTakes(*folder, "captor_siren")};
}

// A shift of 1.5 semitones is a frequency ratio of about 1.09 (2^(1.5/12)).
void Vary(engine::AudioSource& source) { source.SetVariation(kPitchSpreadSemitones, kVolumeSpread); }

engine::Object& AddEffect(engine::Object& effect, engine::Object& owner, float height, float seconds) {
  effect.SetParent(&owner, false);
  effect.SetLocalPosition({0, height, 0});
  effect.AddComponent<EffectMotion>();
  effect.AddComponent<AutoFalse>().DelayTimer = seconds;
  effect.SetActive(false);
  return effect;
}

// Call this before the building is placed, as AddBoxCollider requires. Height and collider are
// taken while the dust is not yet a child, so the burst cannot enlarge either.
void AddShakeBreak(engine::World& world, const Sounds& sounds, engine::Object& building) {
  const float height = models::MeshBounds(building).Size().y;
  AddBoxCollider(building);
  auto& body = building.AddComponent<engine::Rigidbody>();
  // Kinematic, the building is not moved by gravity or pushes; its mass counts only once the body
  // is made dynamic.
  body.SetKinematic(true);
  body.SetMass(kBuildingMass);
  models::AddBuildingAnimation(building);
  Vary(building.AddComponent<engine::AudioSource>());
  auto& breaks = building.AddComponent<Breakhouse>();
  breaks.clip = sounds.smash;
  engine::Object& dust = models::BuildBurst(world, 2);
  dust.SetLocalScale(glm::vec3(4));
  // The dust sits at a share of the building's height: 3 units up on one 10 units tall.
  breaks.RewardParti = engine::Ref<engine::Object>(AddEffect(dust, building, height * 0.3f, kEffectSeconds));
  AddCue(dust, building, feel::CueKind::House, Breakhouse::kPoints);
}

// `code` is used twice: as the ID the ObjectBreak carries, and to choose the cue. Code 7, a
// building, gives the House cue; whatever else TargetOfCode returns gives the Bus cue. The prop
// must still be unplaced here, for its collider.
void AddCountedBreak(engine::World& world, const Sounds& sounds, engine::Object& prop, int code) {
  const float height = models::MeshBounds(prop).Size().y;
  AddBoxCollider(prop);
  auto& breaks = prop.AddComponent<ObjectBreak>();
  breaks.Clip = sounds.smash;
  breaks.myID = code;
  engine::Object& burst = models::BuildBurst(world, 0);
  burst.SetLocalScale(glm::vec3(2));
  breaks.rewardparticle = engine::Ref<engine::Object>(AddEffect(burst, prop, height * 0.4f, kEffectSeconds));
  AddCue(burst, prop,
         gameplay::TargetOfCode(code, gameplay::CodeOwner::Prop) == gameplay::Target::Building
             ? feel::CueKind::House
             : feel::CueKind::Bus,
         ObjectBreak::kPoints);
}

// Unlike the other two, this adds no burst and no cue, so it needs no world to create objects in.
void AddWreckBreak(const Sounds& sounds, engine::Object& prop) {
  AddBoxCollider(prop);
  prop.AddComponent<ObjectBreak2>().Clip = sounds.smash;
}

}  // namespace scenes::kit
