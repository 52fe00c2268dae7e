// scenes/kit/props: the scene's sounds, effects, and what the breakable props do when the player
// animal hits them.
#pragma once

#include <filesystem>
#include <optional>

#include "engine/audio/audio.h"
#include "engine/core/world.h"

namespace scenes::kit {

// The sound files a scene plays; empty clips (no folder, or a file missing) are silent.
struct Sounds {
  engine::AudioClip crunch;  // prey caught
  engine::AudioClip smash;   // a prop or building breaks
  engine::AudioClip typing;  // one typed character of a task text
  engine::AudioClip button;  // a button press
  engine::AudioClip siren;   // a captor closing in; optional
};
// crunch.wav, smash.wav, typing_click.wav and button.wav from `folder`, and siren.wav when the
// folder has one (silent without); no folder: all silent.
Sounds LoadSounds(const std::optional<std::filesystem::path>& folder);

// Puts `effect` under `owner` at `height`, hidden, with a swell-and-rise motion; once shown it
// hides itself after `seconds`.
engine::Object& AddEffect(engine::Object& effect, engine::Object& owner, float height, float seconds);

// A building that shakes and is knocked away (Breakhouse), on a kinematic body.
void AddShakeBreak(engine::World& world, const Sounds& sounds, engine::Object& building);
// A prop that breaks at once and counts down the target of `code` (ObjectBreak: 6 bus, 7 building).
void AddCountedBreak(engine::World& world, const Sounds& sounds, engine::Object& prop, int code);
// A prop that breaks at once and leaves rubble (ObjectBreak2).
void AddWreckBreak(const Sounds& sounds, engine::Object& prop);

}  // namespace scenes::kit
