// Weights and phases of named clips: the cross-fade rules of ClipMixer (anim.h).
#include <algorithm>
#include <cmath>

#include "engine/anim/anim.h"
#include "engine/core/log.h"
#include "engine/core/prefetch.h"

namespace engine {

namespace {

// The floor for clip lengths, which keeps the divisions by length in Advance and RebuildPose away
// from zero.
constexpr float kMinLength = 0.001f;
// Fades are stepped in float; a weight this close to its target is taken as there, so a 0.3 s fade
// ends after 0.3 s of frames and not one frame later on a rounding residue.
constexpr float kWeightSnap = 1e-4f;

// Returns the target itself once within reach, so it never overshoots and callers may compare the
// result with 0 or 1 exactly.
float MoveToward(float value, float target, float step) {
  if (std::fabs(target - value) <= step + kWeightSnap) return target;
  return value < target ? value + step : value - step;
}

}  // namespace

// Replacing a clip keeps its time, weight and playing flag; a time beyond the new length is
// brought back into range by the next Advance.
void ClipMixer::AddClip(ClipDef clip) {
  if (!(clip.length >= kMinLength)) clip.length = kMinLength;  // also NaN
  if (ClipState* existing = Find(clip.name)) {
    existing->def = std::move(clip);
    return;
  }
  clips.push_back(ClipState{std::move(clip)});
}

bool ClipMixer::HasClip(std::string_view name) const { return Find(name) != nullptr; }

// Points into the clip list, so a later AddClip may leave the pointer dangling.
const ClipDef* ClipMixer::FindClip(std::string_view name) const {
  const ClipState* state = Find(name);
  return state ? &state->def : nullptr;
}

ClipMixer::ClipState* ClipMixer::Find(std::string_view name) {
  auto found =
      std::find_if(clips.begin(), clips.end(), [&](const ClipState& c) { return c.def.name == name; });
  return found == clips.end() ? nullptr : &*found;
}

const ClipMixer::ClipState* ClipMixer::Find(std::string_view name) const {
  return const_cast<ClipMixer*>(this)->Find(name);
}

// The lookup for commands, which warns about an unknown name; the queries use Find and stay
// silent.
ClipMixer::ClipState* ClipMixer::Lookup(std::string_view name, std::string_view operation) {
  if (ClipState* state = Find(name)) return state;
  // Requests repeat every frame; one line per wrong name is enough to find the scene mistake.
  if (std::find(unknownNames.begin(), unknownNames.end(), name) == unknownNames.end()) {
    unknownNames.emplace_back(name);
    log::Warning("ANIM", operation, ": no clip named '", name, "'; ignored");
  }
  return nullptr;
}

// Leaves the weights to the caller, as Play wants full weight and CrossFade may keep the present
// one.
void ClipMixer::Start(ClipState& state) {
  state.playing = true;
  state.finished = false;
  state.time = 0;
  state.elapsed = 0;
}

// Cuts without a fade, and only within the chosen clip's layer; other layers play on.
void ClipMixer::Play(std::string_view name) {
  ClipState* chosen = Lookup(name, "Play");
  if (!chosen) return;
  for (ClipState& clip : clips) {
    if (&clip == chosen || clip.def.layer != chosen->def.layer) continue;
    clip.playing = false;
    clip.weight = clip.targetWeight = 0;
  }
  Start(*chosen);
  chosen->weight = chosen->targetWeight = 1;
  chosen->fadeRate = 0;
  RebuildPose();
}

void ClipMixer::CrossFade(std::string_view name, float fadeLength, bool restart) {
  ClipState* chosen = Lookup(name, "CrossFade");
  if (!chosen) return;
  // Read before the loop below changes the targets. It lets a repeated request for the current
  // target continue instead of restarting every frame.
  const bool isTarget = chosen->playing && chosen->targetWeight == 1;
  if (!chosen->playing) {
    Start(*chosen);
    chosen->weight = 0;
  } else if (chosen->finished || (restart && !isTarget)) {
    Start(*chosen);  // keeps its weight: it fades up from where it is
  }
  const bool instant = !(fadeLength > 0);
  // Weight per second: a 0.25 s fade gives 4, so frames of 0.1 s step the weight through 0.4, 0.8
  // and 1. A clip already at 0.5 arrives in half the time.
  const float rate = instant ? 0 : 1 / fadeLength;
  for (ClipState& clip : clips) {
    if (clip.def.layer != chosen->def.layer || (!clip.playing && &clip != chosen)) continue;
    clip.targetWeight = &clip == chosen ? 1.0f : 0.0f;
    clip.fadeRate = rate;
    if (!instant) continue;
    clip.weight = clip.targetWeight;
    if (clip.weight == 0) clip.playing = false;
  }
  RebuildPose();
}

void ClipMixer::Stop(std::string_view name) {
  if (ClipState* state = Lookup(name, "Stop")) {
    state->playing = false;
    state->weight = state->targetWeight = 0;
    RebuildPose();
  }
}

void ClipMixer::StopAll() {
  for (ClipState& clip : clips) {
    clip.playing = false;
    clip.weight = clip.targetWeight = 0;
  }
  RebuildPose();
}

// A one-pass clip that reached its end counts as not playing, though it still holds its last pose
// at its weight.
bool ClipMixer::IsPlaying(std::string_view name) const {
  const ClipState* state = Find(name);
  return state && state->playing && !state->finished;
}

// Play and CrossFade set the other clips of the layer to target 0, so at most one matches.
std::string_view ClipMixer::Target(int layer) const {
  for (const ClipState& clip : clips) {
    if (clip.def.layer == layer && clip.playing && clip.targetWeight == 1) return clip.def.name;
  }
  return {};
}

// Counts on through loops and past the end, unlike the clip's time, which wraps or stops at the
// length.
float ClipMixer::ElapsedTime(std::string_view name) const {
  const ClipState* state = Find(name);
  return state && state->playing ? state->elapsed : 0;
}

void ClipMixer::Advance(float seconds) {
  if (!(seconds > 0)) return;
  for (ClipState& clip : clips) {
    if (!clip.playing) continue;
    clip.elapsed += seconds;
    if (clip.def.loop) {
      // Handles a step over the end: in a 2 s clip, 1.9 s plus 0.3 s gives 0.2 s. Steps longer
      // than the clip wrap too.
      clip.time = std::fmod(clip.time + seconds, clip.def.length);
    } else {
      clip.time = std::min(clip.time + seconds, clip.def.length);
      clip.finished = clip.time >= clip.def.length;
    }
    clip.weight = MoveToward(clip.weight, clip.targetWeight, clip.fadeRate * seconds);
    // A clip that has faded out stops, so the next CrossFade to it starts from the beginning at
    // weight 0.
    if (clip.targetWeight == 0 && clip.weight == 0) clip.playing = false;
  }
  RebuildPose();
}

void ClipMixer::Prefetch() const {
  PrefetchLines(clips.data(), clips.size() * sizeof(ClipState));
  PrefetchLines(pose.data(), pose.size() * sizeof(ClipPose));
}

// Must follow every change of weight or time, as readers see only this list. Weights are passed on
// as they stand, not scaled to add up to 1.
void ClipMixer::RebuildPose() {
  pose.clear();
  for (const ClipState& clip : clips) {
    // A clip just starting a fade has weight 0 and first appears after the next Advance.
    if (!clip.playing || clip.weight <= 0) continue;
    pose.push_back({clip.def.name, clip.time, clip.time / clip.def.length, clip.weight, clip.def.layer});
  }
}

}  // namespace engine
