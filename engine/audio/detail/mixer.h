// The software mixer behind the SDL output. No SDL here, so tests can drive it directly.
//
// Threads: Post is called on the main thread; Mix on the audio thread. They share only the command
// list, behind a mutex that each side holds for a swap or a push, never while mixing.
#pragma once

#include <mutex>
#include <vector>

#include "engine/audio/audio.h"

namespace engine::audio_detail {

struct MixCommand {
  enum class Kind { Start, Stop, Volume, Gain };
  Kind kind = Kind::Start;
  VoiceId id = 0;
  AudioClip clip;   // Start
  float value = 1;  // volume (Start, Volume) or master gain (Gain)
  bool loop = false;
  float pitch = 1;  // Start: playback rate
};

class Mixer {
 public:
  // Output frames per second and interleaved channels of the buffers Mix fills.
  Mixer(int outputRate, int outputChannels);

  void Post(MixCommand command);
  // Fills `frames` frames of interleaved float samples, clamped to -1..1.
  void Mix(float* out, std::size_t frames);
  // Voices under way after the last Mix (audio thread, or tests).
  std::size_t VoiceCount() const { return voices.size(); }

 private:
  struct Voice {
    VoiceId id = 0;
    AudioClip clip;
    double position = 0;  // in frames of the clip
    double step = 1;      // clip frames per output frame
    float volume = 1;
    bool loop = false;
  };
  void Apply(const MixCommand& command);
  // Adds one voice into `out`; false when it has played to its end.
  bool MixVoice(Voice& voice, float* out, std::size_t frames) const;

  int rate;
  int channels;
  float gain = 1;
  std::mutex mutex;
  std::vector<MixCommand> posted;  // guarded by mutex
  std::vector<MixCommand> taken;   // audio thread only
  std::vector<Voice> voices;       // audio thread only
};

}  // namespace engine::audio_detail
