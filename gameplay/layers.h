// gameplay/layers: the collision layers of the level's colliders and which of them meet.
//
// - Prey are on kPreyLayer, which ignores itself: no prey behaviour answers another prey (the
//   walker answers "NextPoint", the catch answers "Player"), so herds that cross or bunch up make
//   no pairs among themselves. Prey still meet everything else.
// - Everything else stays on layer 0, where all layers meet.
#pragma once

#include "engine/physics/physics.h"

namespace gameplay {

inline constexpr int kPreyLayer = 8;

// Puts a prey's collider on kPreyLayer and makes sure its world keeps prey apart (the rule lives in
// the world's PhysicsWorld; without one there is nothing to keep apart).
void PutOnPreyLayer(engine::Collider& collider);

}  // namespace gameplay
