/*
 * Clamps the tagged animal's x and z to the rectangle each frame, and writes the position back
 * only when clamping changed it.
 */
#include "scenes/map_bounds.h"

#include <algorithm>

#include "engine/core/world.h"
#include "scenes/models/models.h"

namespace scenes {

void MapBounds::Update() {
  engine::World& world = GetWorld();
  // A negative id means the tag has not been looked up yet; later frames reuse the stored one.
  if (animalTag < 0) animalTag = world.InternTag(models::kPlayerTag);
  engine::Object* animal = world.FindWithTag(animalTag);
  if (!animal) return;
  glm::vec3 position = animal->Position();
  const glm::vec3 kept{std::clamp(position.x, minX, maxX), position.y, std::clamp(position.z, minZ, maxZ)};
  if (kept != position) animal->SetPosition(kept);
}

}  // namespace scenes
