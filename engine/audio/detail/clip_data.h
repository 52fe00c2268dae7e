// The samples behind an AudioClip. Immutable once made, so any thread may read them (the SDL
// mixer does, from its audio thread).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"

namespace engine {

struct AudioClip::Data {
  std::string name;
  int channels = 1;
  int sampleRate = 44100;
  std::size_t frames = 0;
  std::vector<float> floats;       // interleaved, -1..1; or
  std::vector<std::int16_t> ints;  // interleaved
  std::vector<AudioClip> takes;    // a clip of takes: all of them, this one's samples first

  float Sample(std::size_t frame, int channel) const {
    const std::size_t at = frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel);
    return floats.empty() ? ints[at] * (1.0f / 32768.0f) : floats[at];
  }
};

namespace audio_detail {

inline constexpr int kMinRate = 8000;
inline constexpr int kMaxRate = 192000;

// Lets the engine's own files make a clip from prepared data.
struct ClipAccess {
  static AudioClip Make(std::shared_ptr<const AudioClip::Data> data) { return AudioClip(std::move(data)); }
};

}  // namespace audio_detail
}  // namespace engine
