/*
 * Moves a collider onto the prey layer and tells that world's physics to ignore prey-to-prey
 * contacts.
 */
#include "gameplay/layers.h"

#include "engine/core/world.h"

namespace gameplay {

void PutOnPreyLayer(engine::Collider& collider) {
  collider.SetLayer(kPreyLayer);
  if (auto* physics = collider.GetWorld().GetServices().physics) {
    physics->IgnoreLayerCollision(kPreyLayer, kPreyLayer);
  }
}

}  // namespace gameplay
