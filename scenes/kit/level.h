// scenes/kit/level: the level controller (GameController) every level scene starts with.
#pragma once

#include "engine/core/world.h"
#include "scenes/kit/props.h"

class GameController;

namespace scenes::kit {

struct LevelController {
  GameController* controller = nullptr;  // null when the world has no preference store
  engine::Object* wreck = nullptr;       // the rubble template, inactive
};

// The root "GameController" with its audio source, the wreck template and the "SoundManager" child
// (the AudioListener: inactive = silent), the typing click set. Without a preference store in the
// world only the wreck template is built: the caller says so in its own log line.
// Build it as the scene's first root: its set-up zeroes the counters before anything else starts.
LevelController BuildLevelController(engine::World& world, const Sounds& sounds);

}  // namespace scenes::kit
