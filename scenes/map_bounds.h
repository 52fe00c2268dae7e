// scenes/map_bounds: keeps the player animal (the active object tagged "Animal") inside the map's
// walkable rectangle, so nobody walks off into the empty plane past the wall or hedge.
//
// Each frame, after the movement (its object comes later in hierarchy order than the players'),
// an animal outside [minX, maxX] x [minZ, maxZ] is put back on the nearest point of the edge; its
// height and rotation are left alone. Without an animal nothing happens.
//
// Lifetimes: the rectangle is per scene.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace scenes {

class MapBounds : public engine::Behaviour {
 public:
  float minX = -100, minZ = -100, maxX = 100, maxZ = 100;

  void Update() override;

 private:
  engine::TagId animalTag = -1;
};

}  // namespace scenes
