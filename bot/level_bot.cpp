#include "bot/level_bot.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <limits>
#include <optional>
#include <vector>

#include "gameplay/animal_attack.h"
#include "gameplay/animal_attck_main.h"
#include "gameplay/game_controller.h"
#include "gameplay/level_targets.h"
#include "gameplay/object_break.h"

namespace bot {
namespace {

bool Needed(const GameController& controller, std::optional<gameplay::Target> target) {
  return target && controller.*GameController::kCounters[gameplay::Index(*target)] > 0;
}

// What one search of the level finds: the prey or prop the level still asks for that is best to
// go for, and every captor about.
struct Search {
  const engine::Object* nearest = nullptr;
  std::vector<engine::Ref<engine::Object>> captors;
};

float FlatDistance(glm::vec3 a, glm::vec3 b) {
  return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

// How much further a careful player would walk to avoid a goal that a captor stands near.
float GuardPenalty(const std::vector<engine::Ref<engine::Object>>& captors, glm::vec3 goal) {
  constexpr float kGuarded = 20;
  float penalty = 0;
  for (const auto& each : captors)
    if (const engine::Object* captor = each.Get())
      penalty += 3 * std::max(0.0f, kGuarded - FlatDistance(captor->Position(), goal));
  return penalty;
}

// One pass over the world's active and enabled behaviours (kept in hierarchy order), not over
// every object: most of a level is pieces of buildings that carry none. The careful style weighs
// each goal by the captors near it; the careless one takes the nearest.
Search SearchLevel(engine::World& world, const GameController& controller, glm::vec3 from, BotStyle style) {
  Search found;
  std::vector<const engine::Object*> goals;
  for (engine::Behaviour* behaviour : world.ActiveBehaviours()) {
    if (!behaviour->Enabled()) continue;
    engine::Object& object = behaviour->GetObject();
    if (const auto* prey = engine::ComponentAs<AnimalAttack>(behaviour)) {
      if (!prey->Caught() && Needed(controller, gameplay::TargetOfCode(prey->ID, gameplay::CodeOwner::Prey)))
        goals.push_back(&object);
    } else if (const auto* prop = engine::ComponentAs<ObjectBreak>(behaviour)) {
      if (Needed(controller, gameplay::TargetOfCode(prop->myID, gameplay::CodeOwner::Prop)))
        goals.push_back(&object);
    } else if (engine::ComponentAs<AnimalAttck_Main>(behaviour)) {
      found.captors.emplace_back(object);
    }
  }
  float best = std::numeric_limits<float>::max();
  for (const engine::Object* goal : goals) {
    float cost = FlatDistance(goal->Position(), from);
    if (style == BotStyle::Careful) cost += GuardPenalty(found.captors, goal->Position());
    if (cost < best) best = cost, found.nearest = goal;
  }
  return found;
}

// A captor within kGuard of `goal`.
constexpr float kGuard = 12;
constexpr float kHoldOff = 26;
bool Guarded(const std::vector<engine::Ref<engine::Object>>& captors, glm::vec3 goal) {
  for (const auto& each : captors)
    if (const engine::Object* captor = each.Get(); captor && FlatDistance(captor->Position(), goal) < kGuard)
      return true;
  return false;
}

// Away from every captor near `from`, stronger the nearer it is; zero with none near. The bot
// panics (runs from it and forgets its goal for the moment) within kPanic of a captor, or within
// kWary of one that has come closer since the last frame by more than a walk: one giving chase.
constexpr float kWary = 20;
constexpr float kPanic = 11;
constexpr float kClosing = 2.5f;  // units per second
struct Danger {
  glm::vec3 away{0};
  bool panic = false;
};
Danger AwayFromCaptors(const std::vector<engine::Ref<engine::Object>>& captors, glm::vec3 from,
                       std::vector<CaptorGap>& gaps, float dt) {
  Danger danger;
  std::vector<CaptorGap> now;
  for (const auto& each : captors) {
    const engine::Object* captor = each.Get();
    if (!captor || !captor->ActiveInHierarchy()) continue;
    glm::vec3 off = from - captor->Position();
    off.y = 0;
    const float distance = glm::length(off);
    now.push_back({captor, distance});
    if (distance < 1e-3f || distance > kWary) continue;
    bool closing = false;
    for (const CaptorGap& before : gaps)
      if (before.captor == captor && dt > 0) closing = (before.distance - distance) / dt > kClosing;
    danger.away += off / distance * ((kWary - distance) / kWary) * 3.0f;
    danger.panic = danger.panic || distance < kPanic || closing;
  }
  gaps = std::move(now);
  return danger;
}

}  // namespace

LevelBot::LevelBot(BotOptions chosen) : options(chosen) {
  if (options.seed == 0) return;
  // Golden-ratio steps spread consecutive seeds evenly over the four seconds.
  const double spread = std::fmod(options.seed * 0.6180339887, 1.0);
  startDelay = 4.0 * spread;
  detourSide = options.seed % 2 == 0 ? 1.0f : -1.0f;
}

void LevelBot::Drive(engine::World& world, engine::Input& input) { Steer(world, input, nullptr); }

void LevelBot::DriveTo(engine::World& world, engine::Input& input, const engine::Object& goal) {
  Steer(world, input, &goal);
}

void LevelBot::Steer(engine::World& world, engine::Input& input, const engine::Object* chosen) {
  input.SetAxisOverride("Horizontal", 0);
  input.SetAxisOverride("Vertical", 0);
  const GameController* controller = GameController::Instance.Get();
  engine::Object* animal = world.FindWithTag("Animal");
  if (!controller || !animal) return;
  const double now = world.GetTime().gameTime;
  if (firstDrive < 0) firstDrive = now;
  if (now - firstDrive < startDelay) return;
  const glm::vec3 place = animal->Position();

  // Stuck against something for a second: back off, turning, for a second.
  if (lastCheck < 0 || now - lastCheck >= 1.0) {
    if (lastCheck >= 0 && now >= backUntil && glm::distance(place, lastPlace) < 0.5f) {
      backUntil = now + 1.0;
      backTurn = -backTurn;
    }
    lastCheck = now;
    lastPlace = place;
  }
  if (now < backUntil) {
    input.SetAxisOverride("Horizontal", backTurn);
    input.SetAxisOverride("Vertical", -1);
    return;
  }

  // The scene is searched a few times a second, not every frame: it is the bot's whole cost.
  if (chosen) {
    target = engine::Ref<engine::Object>(const_cast<engine::Object&>(*chosen));
    captors.clear();  // the caller picked the goal, a captor perhaps: nothing to keep away from
  } else if (now >= nextSearch) {
    nextSearch = now + kSearchSeconds;
    Search found = SearchLevel(world, *controller, place, options.style);
    target = found.nearest ? engine::Ref<engine::Object>(const_cast<engine::Object&>(*found.nearest))
                           : engine::Ref<engine::Object>();
    captors = std::move(found.captors);
    if (options.style == BotStyle::Careless) captors.clear();
  }
  const engine::Object* goal = target.Get();
  if (!goal || !goal->ActiveInHierarchy()) {
    nextSearch = now;
    return;
  }
  const glm::vec3 aim = goal->Position();
  glm::vec3 to = aim - place;
  to.y = 0;
  // No nearer to the goal for a while (a wall or a loop in the way): a detour to one side.
  const float distance = glm::length(to);
  if (goal != lastGoal || distance < bestDistance - 1.0f) {
    lastGoal = goal;
    bestDistance = distance;
    sinceCloser = now;
  } else if (now - sinceCloser > kPatienceSeconds) {
    detourUntil = now + kDetourSeconds;
    detourSide = -detourSide;
    sinceCloser = now;
    bestDistance = distance;
  }
  if (now < detourUntil) to = glm::vec3(-to.z, 0, to.x) * detourSide + to * 0.3f;
  const Danger danger = AwayFromCaptors(captors, place, gaps, world.GetTime().scaledDeltaTime);
  // A goal a captor stands over: wait out of its sight until the patrol has moved on, but not for
  // ever (a captor may stand guard).
  if (glm::length(danger.away) < 1e-3f && distance < kHoldOff && Guarded(captors, aim)) {
    if (holdStart < 0 || goal != heldGoal) holdStart = now, heldGoal = goal;
    if (now - holdStart < kHoldSeconds) return;
  }
  if (danger.panic && glm::length(danger.away) > 1e-3f)
    to = danger.away;
  else if (glm::length(to) > 1e-3f)
    to = glm::normalize(to) + danger.away;
  glm::vec3 forward = animal->Forward();
  forward.y = 0;
  if (glm::length(to) < 1e-3f || glm::length(forward) < 1e-3f) return;
  to = glm::normalize(to);
  forward = glm::normalize(forward);
  const float angle = std::atan2(forward.x * to.z - forward.z * to.x, glm::dot(forward, to));
  // A positive turn swings the forward towards +x, which is a negative angle here.
  input.SetAxisOverride("Horizontal", std::clamp(-angle * 3.0f, -1.0f, 1.0f));
  // Running from a captor the bot turns at full speed rather than slowing to turn on the spot.
  input.SetAxisOverride("Vertical", danger.panic || std::abs(angle) < 1.2f ? 1.0f : 0.3f);
  if (glm::distance(aim, place) < 6.0f) input.PressButton("Attack");
}

}  // namespace bot
