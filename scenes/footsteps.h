// scenes/footsteps: the thud of the player animal's feet. Each time the animal's object has gone
// `stride` units over the ground since the last footfall, `step` plays once on the AudioSource of
// the object (a clip of takes on a varied source, so no two steps sound alike).
//
// A jump of more than a few strides in one frame (a spawn, a catch that carries it off) is a move,
// not a walk: it plays nothing and starts the count again. Nothing plays while the animal stands,
// or without a source.
//
// Lifetimes: fields per scene; the distance since the last footfall lasts while the object does.
#pragma once

#include <glm/vec3.hpp>
#include <optional>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace scenes {

class Footsteps : public engine::Behaviour {
 public:
  float stride = 3;  // distance units between footfalls
  engine::AudioClip step;

  void OnEnable() override { last.reset(); }
  void Update() override;

 private:
  std::optional<glm::vec3> last;
  float walked = 0;
};

}  // namespace scenes
