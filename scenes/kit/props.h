// scenes/kit/props: the scene's sounds, effects, and what the breakable props do when the player
// animal hits them.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/audio/audio.h"
#include "engine/core/world.h"

namespace scenes::kit {

// The sound files a scene plays; empty clips (no folder, or a file missing) are silent. Most are
// clips of several takes (AudioClip::Takes), played through sources that Vary.
enum class StepSize { Small, Medium, Large };
struct Sounds {
  engine::AudioClip crunch;                // prey caught: "crunch"
  engine::AudioClip smash;                 // a prop or building breaks: "smash"
  engine::AudioClip typing;                // one typed character of a task text: "typing_click"
  engine::AudioClip button;                // a button press: "click"
  engine::AudioClip coin;                  // coins paid in: "coin"
  std::array<engine::AudioClip, 3> steps;  // footfalls by StepSize: "step_small", "_medium", "_large"
  engine::AudioClip siren;                 // a captor closing in: "captor_siren"
};
// The sounds from `folder` (tools/make-sounds writes them); none: all silent.
Sounds LoadSounds(const std::optional<std::filesystem::path>& folder);
// `name`.wav, or the takes `name`_1.wav, `name`_2.wav, ... (up to 8) as one clip named `name`.
engine::AudioClip LoadTakes(const std::filesystem::path& folder, std::string_view name);
// Every one-shot of `source` a little higher or lower and softer or louder than the last.
void Vary(engine::AudioSource& source);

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
