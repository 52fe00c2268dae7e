#include "bot/level_bot.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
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

// The counter a kind code counts down, if any.
std::optional<gameplay::Target> TargetOf(int code, gameplay::CodeOwner owner) {
  for (const gameplay::KindCode& kind : gameplay::kKindCodes)
    if (kind.code == code && kind.owner == owner) return kind.target;
  return std::nullopt;
}

bool Needed(const GameController& controller, std::optional<gameplay::Target> target) {
  return target && controller.*GameController::kCounters[gameplay::Index(*target)] > 0;
}

// What one search of the level finds: the nearest active prey or prop the level still asks for,
// and every captor about.
struct Search {
  const engine::Object* nearest = nullptr;
  std::vector<engine::Ref<engine::Object>> captors;
};

// One pass over the world's active and enabled behaviours (kept in hierarchy order), not over
// every object: most of a level is pieces of buildings that carry none.
Search SearchLevel(engine::World& world, const GameController& controller, glm::vec3 from) {
  Search found;
  float bestDistance = std::numeric_limits<float>::max();
  const auto consider = [&](const engine::Object& object) {
    const glm::vec3 place = object.Position();
    const float distance = glm::distance(glm::vec3(place.x, 0, place.z), glm::vec3(from.x, 0, from.z));
    if (distance < bestDistance) bestDistance = distance, found.nearest = &object;
  };
  for (engine::Behaviour* behaviour : world.ActiveBehaviours()) {
    if (!behaviour->Enabled()) continue;
    engine::Object& object = behaviour->GetObject();
    if (const auto* prey = engine::ComponentAs<AnimalAttack>(behaviour)) {
      if (!prey->Caught() && Needed(controller, TargetOf(prey->ID, gameplay::CodeOwner::Prey)))
        consider(object);
    } else if (const auto* prop = engine::ComponentAs<ObjectBreak>(behaviour)) {
      if (Needed(controller, TargetOf(prop->myID, gameplay::CodeOwner::Prop))) consider(object);
    } else if (engine::ComponentAs<AnimalAttck_Main>(behaviour)) {
      found.captors.emplace_back(object);
    }
  }
  return found;
}

// Away from every captor near `from`, stronger the nearer it is; zero with none near.
glm::vec3 AwayFromCaptors(const std::vector<engine::Ref<engine::Object>>& captors, glm::vec3 from) {
  constexpr float kWary = 14;
  glm::vec3 away(0);
  for (const auto& each : captors) {
    const engine::Object* captor = each.Get();
    if (!captor || !captor->ActiveInHierarchy()) continue;
    glm::vec3 off = from - captor->Position();
    off.y = 0;
    const float distance = glm::length(off);
    if (distance < 1e-3f || distance > kWary) continue;
    away += off / distance * ((kWary - distance) / kWary) * 3.0f;
  }
  return away;
}

}  // namespace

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
    Search found = SearchLevel(world, *controller, place);
    target = found.nearest ? engine::Ref<engine::Object>(const_cast<engine::Object&>(*found.nearest))
                           : engine::Ref<engine::Object>();
    captors = std::move(found.captors);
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
  if (glm::length(to) > 1e-3f) to = glm::normalize(to) + AwayFromCaptors(captors, place);
  glm::vec3 forward = animal->Forward();
  forward.y = 0;
  if (glm::length(to) < 1e-3f || glm::length(forward) < 1e-3f) return;
  to = glm::normalize(to);
  forward = glm::normalize(forward);
  const float angle = std::atan2(forward.x * to.z - forward.z * to.x, glm::dot(forward, to));
  // A positive turn swings the forward towards +x, which is a negative angle here.
  input.SetAxisOverride("Horizontal", std::clamp(-angle * 3.0f, -1.0f, 1.0f));
  input.SetAxisOverride("Vertical", std::abs(angle) < 1.2f ? 1.0f : 0.3f);
  if (glm::distance(aim, place) < 6.0f) input.PressButton("Attack");
}

}  // namespace bot
