/*
 * Mixes playing clips into an output buffer, resampling each to the output rate. Commands queue up
 * in Post under the mutex; Mix swaps the queue out, applies the commands in the order posted, and
 * then adds the voices together without holding the lock. The voices and the gain change only
 * inside Mix, so they need no lock of their own. A command therefore takes effect at the start of
 * the next buffer.
 */
#include "engine/audio/detail/mixer.h"

#include <algorithm>
#include <cmath>

namespace engine::audio_detail {

Mixer::Mixer(int outputRate, int outputChannels) : rate(outputRate), channels(outputChannels) {
  // Room for the voices the system allows, so mixing does not allocate in the usual case.
  voices.reserve(AudioSystem::kMaxVoices * 2);
  taken.reserve(64);
}

void Mixer::Post(MixCommand command) {
  std::lock_guard lock(mutex);
  posted.push_back(std::move(command));
}

// A Stop or Volume for an id that isn't found is ignored, since the voice may have played out
// before the command arrived.
void Mixer::Apply(const MixCommand& command) {
  auto voice = std::find_if(voices.begin(), voices.end(), [&](const Voice& v) { return v.id == command.id; });
  switch (command.kind) {
    case MixCommand::Kind::Start:
      if (command.clip.Empty()) return;
      // The step joins resampling and pitch: a 44100 Hz clip on a 48000 Hz output at pitch 1
      // advances 0.91875 clip frames per output frame.
      voices.push_back({command.id, command.clip, 0,
                        static_cast<double>(command.clip.SampleRate()) / rate * command.pitch, command.value,
                        command.loop});
      return;
    case MixCommand::Kind::Stop:
      if (voice != voices.end()) voices.erase(voice);
      return;
    case MixCommand::Kind::Volume:
      if (voice != voices.end()) voice->volume = command.value;
      return;
    case MixCommand::Kind::Gain:
      gain = command.value;
      return;
  }
}

bool Mixer::MixVoice(Voice& voice, float* out, std::size_t frames) const {
  const AudioClip& clip = voice.clip;
  const auto length = static_cast<double>(clip.FrameCount());
  const int clipChannels = clip.Channels();
  const float level = voice.volume * gain;
  for (std::size_t frame = 0; frame < frames; ++frame) {
    if (voice.position >= length) {
      if (!voice.loop) return false;
      // Keeps the overshoot, so the loop stays in time: position 100.5 in a 100-frame clip becomes
      // 0.5.
      voice.position = std::fmod(voice.position, length);
    }
    // Linear interpolation between neighbouring clip frames; a looping clip wraps to its start.
    const auto first = static_cast<std::size_t>(voice.position);
    // Position 10.25 gives 0.25: three quarters of frame 10 and one quarter of frame 11.
    const float between = static_cast<float>(voice.position - static_cast<double>(first));
    std::size_t next = first + 1;
    // A once-voice has nothing after its last frame, so that frame is blended with itself.
    if (next >= clip.FrameCount()) next = voice.loop ? 0 : first;
    float* at = out + frame * static_cast<std::size_t>(channels);
    // Outputs with more than two channels get sound in the first two only.
    for (int channel = 0; channel < std::min(channels, 2); ++channel) {
      const int from = std::min(channel, clipChannels - 1);  // mono feeds both sides
      const float a = clip.SampleAt(first, from);
      const float b = clip.SampleAt(next, from);
      at[channel] += (a + (b - a) * between) * level;
    }
    voice.position += voice.step;
  }
  return voice.loop || voice.position < length;
}

void Mixer::Mix(float* out, std::size_t frames) {
  {
    std::lock_guard lock(mutex);
    taken.swap(posted);
  }
  for (const MixCommand& command : taken) Apply(command);
  // Without this the next swap would hand the old commands back to the queue and they would run
  // again.
  taken.clear();

  std::fill(out, out + frames * static_cast<std::size_t>(channels), 0.0f);
  // The predicate does the mixing: each voice adds its sound to the zeroed buffer, then is dropped
  // if it has ended.
  std::erase_if(voices, [&](Voice& voice) { return !MixVoice(voice, out, frames); });
  // Clamped only after all voices are summed: two at 0.8 make 1.6, which is cut to 1.
  for (std::size_t i = 0; i < frames * static_cast<std::size_t>(channels); ++i) {
    out[i] = std::clamp(out[i], -1.0f, 1.0f);
  }
}

}  // namespace engine::audio_detail
