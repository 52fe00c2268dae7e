// AudioSource and AudioListener: components that talk to the world's AudioSystem.
#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"

namespace engine {

namespace {

// NaN and both infinities become 0, as std::clamp would let NaN through.
float ClampVolume(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }

}  // namespace

AudioSource::AudioSource(AudioClip value, bool loops, bool playsOnAwake)
    : clip(std::move(value)), loop(loops), playOnAwake(playsOnAwake) {}

// The running voice and the last take are not copied. With the voice id copied, stopping the copy
// would silence the original.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      pitchSpread(other.pitchSpread),
      volumeSpread(other.volumeSpread) {}

AudioSystem* AudioSource::FindSystem() const { return GetWorld().GetServices().audio; }

void AudioSource::SetVolume(float value) {
  volume = ClampVolume(value);
  if (AudioSystem* system = FindSystem()) system->SetSourceVolume(*this, volume);
}

// Stops the previous voice first, so a source has at most one voice from Play. The scale is 1
// because AudioSystem::Start multiplies in the source's volume itself.
void AudioSource::Play() {
  AudioSystem* system = FindSystem();
  if (!system || !IsActiveAndEnabled()) return;
  Stop();
  voice = system->Start(*this, clip, 1, loop);
}

// 0 means no voice. The id is cleared even without a system, so it can't be used later.
void AudioSource::Stop() {
  if (AudioSystem* system = FindSystem(); system && voice) system->Stop(voice);
  voice = 0;
}

bool AudioSource::IsPlaying() const {
  AudioSystem* system = FindSystem();
  return system && voice && system->IsPlaying(voice);
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
  AudioSystem* system = FindSystem();
  if (!system || !IsActiveAndEnabled()) return;
  AudioClip take = oneShot;
  // Draws from one fewer than the number of takes, then steps over the last one. With 4 takes and
  // last take 1, draws 0, 1, 2 become takes 0, 2, 3.
  if (const std::size_t takes = oneShot.TakeCount(); takes > 1) {
    // One of the others than the last, so the same take never plays twice in a row.
    std::size_t pick =
        static_cast<std::size_t>(system->Random() * static_cast<float>(takes - 1)) % (takes - 1);
    if (lastTake < takes && pick >= lastTake) ++pick;
    lastTake = pick;
    take = oneShot.Take(pick);
  }
  float pitch = 1, scale = ClampVolume(volumeScale);
  // The spread is in semitones either way, 12 to the octave: a spread of 12 gives factors from 0.5
  // to 2.
  if (pitchSpread > 0) pitch = std::exp2((system->Random() * 2 - 1) * pitchSpread / 12);
  // Only ever lowers the volume: a spread of 0.3 leaves between 70% and 100% of the scale.
  if (volumeSpread > 0) scale *= 1 - volumeSpread * system->Random();
  // The id is not kept, so Stop, IsPlaying and OnDisable don't cover one-shots. SetVolume still
  // reaches them, because the system finds voices by source.
  system->Start(*this, take, scale, false, pitch);
}

void AudioSource::SetVariation(float semitones, float volumeDrop) {
  pitchSpread = std::isfinite(semitones) ? std::clamp(semitones, 0.0f, 12.0f) : 0.0f;
  volumeSpread = ClampVolume(volumeDrop);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

// Must stay paired with OnDisable, as the system only keeps a count of listeners.
void AudioListener::OnEnable() {
  if (AudioSystem* system = GetWorld().GetServices().audio) system->AddListener();
}

void AudioListener::OnDisable() {
  if (AudioSystem* system = GetWorld().GetServices().audio) system->RemoveListener();
}

}  // namespace engine
