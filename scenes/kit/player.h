// scenes/kit/player: the player animal as every level scene has it, and the camera behind it.
//
// A player animal's root (tagged "Animal") carries the movement (AnimalController: walk 6, back 3,
// run 14, turn 240 degrees per second: a full turn in 1.5 s), its clip player and state machine, and a
// kinematic capsule over its trunk; its child "Mouth" is a trigger tagged "Player" low in front of it that
// catches prey.
#pragma once

#include <vector>

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "scenes/kit/placing.h"
#include "scenes/kit/props.h"
#include "state/progress.h"

namespace scenes::kit {

inline constexpr float kMouthRadius = 2.5f;

engine::Object& BuildPlayer(engine::World& world, state::AnimalKind kind, int variant,
                            engine::Object* parent = nullptr);
// Footfalls for a player animal of `kind` (scenes/footsteps.h): the Dino and the Gorilla tread
// heavily and far apart, the Bear less so, the Tiger lightly and often.
void AddFootsteps(engine::Object& animal, state::AnimalKind kind, const Sounds& sounds);

// The "Camera" (a FollowCamera with a SceneCamera) framed for an animal `animalHeight` tall, first
// placed behind `start`, kept out of `obstacles`, drawing as far as the fog lets anything show;
// and the "Environment" (sky and fog of `fogDensity`; 0: no fog, the camera's own draw distance).
engine::Object& BuildCamera(engine::World& world, float animalHeight, const Spot& start,
                            std::vector<engine::Ref<engine::BoxCollider>> obstacles,
                            float fogDensity = 0.005f);

}  // namespace scenes::kit
