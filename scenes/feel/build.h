// scenes/feel/build: puts the feel of a level into the scene being built.
#pragma once

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "scenes/feel/captions.h"
#include "scenes/feel/feedback.h"
#include "scenes/feel/guidance.h"

namespace scenes::feel {

struct Feel {
  Feedback* feedback = nullptr;
  Guidance* guidance = nullptr;
  Captions* captions = nullptr;
};

// A "Feel" object under `hud` carrying Feedback (its pieces as roots of the world, its popups
// here) and Guidance (markers here, the warning edges on a canvas of their own beneath the HUD's,
// the siren on its own audio source) and Captions (its line at the bottom here). Build it
// before the HUD's panels so that each of them covers it; the caller lists them as the guidance's
// covers and the captions'.
Feel BuildFeel(engine::World& world, engine::Object& hud, engine::Object& camera,
               const engine::AudioClip& siren);

}  // namespace scenes::feel
