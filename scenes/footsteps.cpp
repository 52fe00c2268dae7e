/*
 * Adds up ground covered between updates and plays at most one footfall per update; distance past
 * a stride carries over, so long frames catch up later.
 */
#include "scenes/footsteps.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace scenes {

void Footsteps::Update() {
  const glm::vec3 place = GetObject().Position();
  const glm::vec3 before = last.value_or(place);
  last = place;
  const float moved = glm::length(glm::vec2(place.x - before.x, place.z - before.z));
  if (moved > 4 * stride) {
    walked = 0;
    return;
  }
  walked += moved;
  if (walked < stride) return;
  walked -= stride;
  if (auto* voice = GetObject().GetComponent<engine::AudioSource>()) voice->PlayOneShot(step);
}

}  // namespace scenes
