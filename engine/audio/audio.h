// engine/audio: sound clips, audio sources, the listener, and the output the mix goes to.
//
// What the game may rely on
// - Sound never stops the game: a missing or malformed sound file gives an empty clip (and a
//   warning "AUDIO: ..."), an empty clip plays as nothing, and without a sound device the
//   AudioSystem falls back to the dummy SDL driver and then to a NullOutput.
// - Hearing: the mix is heard only while the world has an active-and-enabled AudioListener.
//   Without one every voice still plays (and keeps its place) but at gain 0, so deactivating the
//   object that carries the listener silences a level, and reactivating it brings the sound back.
//   The sound is not placed in space: there is one listener, and the source's position is ignored.
// - Sources: a source that is not active-and-enabled plays nothing (Play and PlayOneShot are
//   ignored). Disabling a source (or deactivating its object) stops its Play voice; its one-shots
//   already under way play to their end. Destroying it does the same.
// - Game time does not touch audio: time scale 0 freezes the game, not the sound.
// - Threads: everything here is main-thread only. The SDL output mixes on SDL's audio thread from
//   commands the main thread posts; no call here waits for the audio thread beyond a short lock.
//
// Lifetimes: an AudioClip is a shared, immutable handle to its samples (copying is cheap; the
// samples live while a clip or a playing voice holds them). Reading a clip is safe from any thread. The
// AudioSystem lives as long as the world (World::AddSystem); sources and listeners find it with
// world.GetServices().audio and do nothing when it is absent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace engine {

namespace audio_detail {
struct ClipAccess;
}

// ---- Clips

class AudioClip {
 public:
  // An empty clip: plays as nothing.
  AudioClip() = default;
  // Samples interleaved by channel (1 mono, 2 stereo), at `sampleRate` frames per second
  // (8000..192000). Bad arguments are programmer errors (assert); in release they give an empty clip.
  static AudioClip FromSamples(std::string name, std::vector<float> samples, int channels, int sampleRate);
  static AudioClip FromSamples(std::string name, std::vector<std::int16_t> samples, int channels,
                               int sampleRate);
  // RIFF/WAVE: PCM 8, 16 or 24 bit, or 32-bit float; mono or stereo. Anything else, or a file that
  // cannot be read, logs a warning and gives an empty clip. The clip is named after the file stem.
  static AudioClip LoadWav(const std::filesystem::path& file);
  // The same from bytes in memory; `name` is for the log and the clip's name.
  static AudioClip ParseWav(std::span<const std::byte> bytes, std::string name);
  // A clip of several takes of one sound (three crunches, say): it plays as its first take where a
  // single clip is asked for, and a source playing it picks one take at random each time (see
  // AudioSource::SetVariation). Empty takes are left out; none left gives an empty clip, one left
  // gives that clip itself.
  static AudioClip Takes(std::string name, std::vector<AudioClip> takes);

  bool Empty() const { return !data; }
  const std::string& Name() const;
  int Channels() const;
  int SampleRate() const;
  std::size_t FrameCount() const;
  double Length() const;  // seconds
  // Exactly one of these is non-empty for a clip that is not empty. Interleaved by channel.
  std::span<const float> FloatSamples() const;
  std::span<const std::int16_t> Int16Samples() const;
  // Sample of one channel as -1..1; 0 outside the clip.
  float SampleAt(std::size_t frame, int channel) const;
  // 0 for an empty clip, 1 for a plain one, the number of takes for one made by Takes.
  std::size_t TakeCount() const;
  // Take `index` (0 is the clip's own samples); empty past TakeCount().
  AudioClip Take(std::size_t index) const;

  // Same samples (copies of one clip), or both empty.
  bool operator==(const AudioClip& other) const { return data == other.data; }

  struct Data;

 private:
  friend struct audio_detail::ClipAccess;
  explicit AudioClip(std::shared_ptr<const Data> d) : data(std::move(d)) {}
  std::shared_ptr<const Data> data;
};

// ---- Outputs: where the mix goes

using VoiceId = std::uint32_t;  // 0 is no voice

class AudioSource;
class AudioSystem;

struct VoiceRequest {
  VoiceId id = 0;
  AudioClip clip;
  float volume = 1;  // source volume times the one-shot scale, 0..1
  float pitch = 1;   // playback rate: 2 plays an octave up in half the time
  bool loop = false;
  // Who asked and when, for the record (RecordingOutput); main-thread values.
  Ref<AudioSource> source;
  std::uint64_t frame = 0;  // the world's frame count at the request
};

// Every call is made on the main thread and returns at once; a real output posts it to its mixer.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual std::string_view Name() const = 0;
  virtual void StartVoice(const VoiceRequest& request) = 0;
  // Unknown or finished ids are ignored.
  virtual void StopVoice(VoiceId id) = 0;
  virtual void SetVoiceVolume(VoiceId id, float volume) = 0;
  // 1 heard, 0 silent (no listener); voices go on advancing either way.
  virtual void SetMasterGain(float gain) = 0;
  // The application went to the background (true) or came back; paused voices hold their place.
  virtual void SetPaused(bool paused) = 0;
  // Once a frame, from the AudioSystem: an output that finishes work of its own (opening) does it here.
  virtual void Poll() {}
};

// Plays nothing; for headless runs.
class NullOutput final : public AudioOutput {
 public:
  std::string_view Name() const override { return "null"; }
  void StartVoice(const VoiceRequest&) override {}
  void StopVoice(VoiceId) override {}
  void SetVoiceVolume(VoiceId, float) override {}
  void SetMasterGain(float) override {}
  void SetPaused(bool) override {}
};

// Plays nothing and keeps a record of every request, for tests. A play started while the master
// gain is 0 (no listener) is recorded with heard = false: the choice here is "recorded as muted".
class RecordingOutput final : public AudioOutput {
 public:
  struct Play {
    VoiceId id = 0;
    std::string clip;  // the clip's name
    AudioClip clipData;
    Ref<AudioSource> source;
    std::string sourcePath;  // the source's object path at the request ("" without a source)
    std::uint64_t frame = 0;
    float volume = 1;  // at the start; later changes go to `currentVolume`
    float currentVolume = 1;
    float pitch = 1;
    bool loop = false;
    bool heard = true;     // the master gain was above 0 when it started
    bool stopped = false;  // StopVoice named it
  };

  std::string_view Name() const override { return "recording"; }
  void StartVoice(const VoiceRequest& request) override;
  void StopVoice(VoiceId id) override;
  void SetVoiceVolume(VoiceId id, float volume) override;
  void SetMasterGain(float gain) override { masterGain = gain; }
  void SetPaused(bool value) override { paused = value; }

  const std::vector<Play>& Plays() const { return plays; }
  // Plays with heard = true, in order.
  std::vector<Play> HeardPlays() const;
  float MasterGain() const { return masterGain; }
  bool Paused() const { return paused; }
  void Clear() { plays.clear(); }

 private:
  Play* Find(VoiceId id);
  std::vector<Play> plays;
  float masterGain = 1;
  bool paused = false;
};

// SDL audio on the default device; when that cannot be opened, the dummy driver (SDL's audio
// subsystem restarted with SDL_AUDIODRIVER "dummy"). nullptr when even that fails (logged).
std::unique_ptr<AudioOutput> OpenSdlOutput();
// OpenSdlOutput, else a NullOutput: never fails. Where there is a sound device or server to probe
// (which can take a while), the probe and the opening run on a thread of their own and this returns
// at once (OpenInBackground); with nothing to probe the dummy driver opens here, quickly.
std::unique_ptr<AudioOutput> OpenDefaultOutput();

// An output opened by `open` on a thread of its own, so a slow device never holds up a frame. Every
// call returns at once. Until the output is open, what is asked is kept for it: the master gain,
// the pause, and the looping voices still wanted (with their latest volume) reach it when it opens;
// once-voices asked for meanwhile are dropped, as their moment has passed. Poll takes the output over
// when it is ready; `open` giving nullptr leaves a NullOutput. Destroying it waits for `open`.
std::unique_ptr<AudioOutput> OpenInBackground(std::function<std::unique_ptr<AudioOutput>()> open);

// ---- Components

// Something that plays sounds: one voice for Play/Stop (music, loops) and any number of
// overlapping one-shots.
class AudioSource : public Component {
 public:
  AudioSource() = default;
  explicit AudioSource(AudioClip clip, bool loop = false, bool playOnAwake = false);
  // Copies the settings; the copy plays nothing until asked.
  AudioSource(const AudioSource& other);

  const AudioClip& Clip() const { return clip; }
  // Takes effect at the next Play.
  void SetClip(AudioClip value) { clip = std::move(value); }
  float Volume() const { return volume; }
  // Clamped to 0..1; applies at once to this source's voices that are playing.
  void SetVolume(float value);
  bool Loop() const { return loop; }
  // Takes effect at the next Play.
  void SetLoop(bool value) { loop = value; }
  // When set, the source plays `Clip()` each time it becomes active-and-enabled (default false).
  bool PlayOnAwake() const { return playOnAwake; }
  void SetPlayOnAwake(bool value) { playOnAwake = value; }

  // (Re)starts `Clip()` from its beginning on the source's Play voice.
  void Play();
  void Stop();
  // The Play voice is under way (a looping one until Stop; a once one until its length has passed
  // in real time).
  bool IsPlaying() const;
  // Plays `oneShot` once at Volume() * volumeScale, over whatever else the source plays.
  void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1);

  // Variation for one-shots, so no two plays of a sound are quite alike: each plays at a pitch up
  // to `semitones` above or below the clip's, and at a volume up to `volumeDrop` (0..1) below the
  // asked one. A clip of takes varies besides: each one-shot picks a take at random, never the one
  // this source played last when there are more. The Play voice (music, loops) never varies.
  // The picks come from the AudioSystem's generator, which starts from the same seed in every run.
  void SetVariation(float semitones, float volumeDrop);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  AudioSystem* FindSystem() const;
  AudioClip clip;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = false;
  VoiceId voice = 0;      // the Play voice, 0 when none
  float pitchSpread = 0;  // semitones
  float volumeSpread = 0;
  std::size_t lastTake = SIZE_MAX;
};

// Where the sound is heard. Only its being active-and-enabled matters.
class AudioListener : public Component {
 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// ---- The system

class AudioSystem : public System {
 public:
  // The services slot World::AddSystem fills with it.
  static constexpr AudioSystem* Services::*kServiceSlot = &Services::audio;
  static constexpr std::size_t kMaxVoices = 32;  // beyond it the oldest once-voice makes room

  // A null `output` is taken as a NullOutput.
  explicit AudioSystem(std::unique_ptr<AudioOutput> output = nullptr);
  ~AudioSystem() override;

  AudioOutput& Output() const { return *output; }
  // Ages the voices by the real frame time in the animation stage, to know which have ended.
  void RunStage(Stage stage, World& world) override;
  // An active-and-enabled listener exists.
  bool Audible() const { return listenerCount > 0; }
  std::size_t VoiceCount() const { return voices.size(); }
  // The application's pause: the output holds its voices, and they do not age meanwhile.
  void SetPaused(bool paused);

  // Used by AudioSource and AudioListener.
  VoiceId Start(AudioSource& source, const AudioClip& clip, float volumeScale, bool loop, float pitch = 1);
  // The next number of the system's generator, evenly in [0, 1); the same sequence in every run.
  float Random();
  void Stop(VoiceId id);
  bool IsPlaying(VoiceId id) const;
  void SetSourceVolume(const AudioSource& source, float volume);
  void AddListener();
  void RemoveListener();

 private:
  struct Voice {
    VoiceId id = 0;
    Ref<AudioSource> source;
    float volumeScale = 1;
    bool loop = false;
    double remaining = 0;  // real seconds left (once-voices)
  };
  void MakeRoom();
  void UpdateGain();

  std::unique_ptr<AudioOutput> output;
  std::vector<Voice> voices;
  VoiceId nextId = 1;
  std::uint32_t randomState = 0x9e3779b9u;
  int listenerCount = 0;
  bool paused = false;
  bool warnedListeners = false;
};

}  // namespace engine
