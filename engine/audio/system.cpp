// AudioSystem: the game-side table of voices, and who hears them.
#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/log.h"

namespace engine {

// `output` is never null after this, so the other methods use it unchecked.
AudioSystem::AudioSystem(std::unique_ptr<AudioOutput> out) : output(std::move(out)) {
  if (!output) output = std::make_unique<NullOutput>();
  UpdateGain();
}

AudioSystem::~AudioSystem() = default;

// Poll comes before the pause check, so an output still opening in the background can be taken
// over while the game is paused. Remaining times stand still during a pause.
void AudioSystem::RunStage(Stage stage, World& world) {
  if (stage != Stage::Animation) return;
  output->Poll();
  if (paused) return;
  // Once-voices end by themselves in the output; the table follows them on real time.
  const double seconds = world.GetTime().deltaTime;
  for (Voice& voice : voices) {
    if (!voice.loop) voice.remaining -= seconds;
  }
  std::erase_if(voices, [](const Voice& voice) { return !voice.loop && voice.remaining <= 0; });
}

void AudioSystem::SetPaused(bool value) {
  paused = value;
  output->SetPaused(value);
}

// New voices go to the back, so the first match is the oldest. Once-voices are given up before
// loops; if all are loops, the oldest loop goes. The table must not be empty here.
void AudioSystem::MakeRoom() {
  auto oldest = std::find_if(voices.begin(), voices.end(), [](const Voice& voice) { return !voice.loop; });
  if (oldest == voices.end()) oldest = voices.begin();
  output->StopVoice(oldest->id);
  voices.erase(oldest);
}

float AudioSystem::Random() {
  // xorshift32: plenty for picking takes and nudging pitch, and the same in every run.
  randomState ^= randomState << 13;
  // A nonzero state never becomes 0 through these shifts; a zero state would stay 0 for good.
  randomState ^= randomState >> 17;
  randomState ^= randomState << 5;
  // The top 24 bits, which a float holds exactly, divided by 2^24: the result is at least 0 and
  // always below 1.
  return static_cast<float>(randomState >> 8) * (1.0f / 16777216.0f);
}

VoiceId AudioSystem::Start(AudioSource& source, const AudioClip& clip, float volumeScale, bool loop,
                           float pitch) {
  if (clip.Empty()) return 0;
  // Written as a negation so that NaN is caught too. The pitch divides the clip length below, so
  // it can't be 0.
  if (!(pitch > 0) || !std::isfinite(pitch)) pitch = 1;
  if (voices.size() >= kMaxVoices) MakeRoom();
  const VoiceId id = nextId;
  // Wraps to 1, since 0 tells callers that no voice was started.
  nextId = nextId == UINT32_MAX ? 1 : nextId + 1;
  VoiceRequest request{id,
                       clip,
                       source.Volume() * volumeScale,
                       pitch,
                       loop,
                       Ref<AudioSource>(source),
                       source.GetWorld().GetTime().frameCount};
  output->StartVoice(request);
  // The source is moved out of the request only after the output has had it. The scale is stored
  // without the source's volume so SetSourceVolume can multiply in a new one. A 2-second clip at
  // pitch 2 gets 1 second.
  voices.push_back({id, std::move(request.source), volumeScale, loop, clip.Length() / pitch});
  return id;
}

// An id no longer in the table is ignored, so callers may hold ids of voices that have ended.
void AudioSystem::Stop(VoiceId id) {
  auto found = std::find_if(voices.begin(), voices.end(), [&](const Voice& voice) { return voice.id == id; });
  if (found == voices.end()) return;
  output->StopVoice(id);
  voices.erase(found);
}

bool AudioSystem::IsPlaying(VoiceId id) const {
  return std::any_of(voices.begin(), voices.end(), [&](const Voice& voice) { return voice.id == id; });
}

// Covers one-shots too, each with its own scale: volume 0.5 on a voice scaled 0.8 gives 0.4.
void AudioSystem::SetSourceVolume(const AudioSource& source, float volume) {
  for (const Voice& voice : voices) {
    if (voice.source == &source) output->SetVoiceVolume(voice.id, volume * voice.volumeScale);
  }
}

void AudioSystem::AddListener() {
  ++listenerCount;
  // Warns once per system, however often listeners come and go.
  if (listenerCount > 1 && !warnedListeners) {
    warnedListeners = true;
    log::Warning("AUDIO", listenerCount, " audio listeners are active; there should be one");
  }
  UpdateGain();
}

void AudioSystem::RemoveListener() {
  listenerCount = std::max(0, listenerCount - 1);
  UpdateGain();
}

// Silence is a gain of 0 and not a stop, so voices stay in the table and keep running down while
// unheard.
void AudioSystem::UpdateGain() { output->SetMasterGain(Audible() ? 1.0f : 0.0f); }

}  // namespace engine
