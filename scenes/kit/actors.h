// scenes/kit/actors: the walkers of a level: prey of the four kinds with their catch, and the
// captor (a ranger with a net, AnimalAttck_Main) patrolling beside its cage truck.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/core/world.h"
#include "gameplay/level_targets.h"
#include "scenes/kit/placing.h"
#include "scenes/kit/props.h"

namespace scenes::kit {

// One kind of prey: how it is built, what it pays, which target it counts and how fast it walks.
struct PreyKind {
  engine::Object& (*build)(engine::World&, int, engine::Object*);
  gameplay::Target target;
  int code;  // AnimalAttack::ID
  int score;
  float speed;  // its own walker's pace; the shared walker's is set by the prey themselves
};
// The prey of a target (male, sheep, rabbit or cow); asserted for bus and building.
const PreyKind& PreyFor(gameplay::Target target);

// Where a caught prey is carried: the carry point of each variant of each kind, in kind order and
// by variant index (AnimalAttack's DinoPickupObj, BearPickupObject, ...).
using CarryPoints = std::array<std::vector<engine::Ref<engine::Object>>, 4>;
// Every list holds `carry` once per player variant: one animal whatever the stored choices say.
CarryPoints CarryPointsOf(engine::Object& carry);

// A prey of `kind` walking the closed loop `corners`, a child of `parent`, with its waypoints under
// `routes`: a kinematic trigger capsule, its clips, the catch (sound, score popup, burst), and the
// carry points. Returns the prey's root.
engine::Object& BuildPrey(engine::World& world, const Sounds& sounds, const PreyKind& kind, int variant,
                          engine::Object& parent, engine::Object& routes, std::span<const Spot> corners,
                          const CarryPoints& carry);

// The captor's reach: its net, a trigger box in front of its feet.
inline constexpr glm::vec3 kNetSize{4, 3, 4};
// How a captor walks and when it gives chase (scenes/captor_sight.h).
struct CaptorPace {
  float patrol = 2;  // along its route
  float sight = 0;   // 0: it never leaves its route
  float chase = 0;
  float leash = 24;
};
// A parked cage truck at `spot` and a ranger walking `route` at `pace` beside it, both children of
// `parent`; a caught animal is held in the truck. Returns the ranger.
engine::Object& BuildCaptor(engine::World& world, engine::Object& parent, const Spot& truck,
                            std::span<const Spot> route, const CaptorPace& pace);

}  // namespace scenes::kit
