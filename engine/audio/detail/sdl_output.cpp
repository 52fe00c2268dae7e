// The SDL audio output: the default device, else the dummy driver, else none (OpenSdlOutput).
#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio.h"
#include "engine/audio/detail/mixer.h"
#include "engine/core/log.h"

namespace engine {

namespace {

using audio_detail::MixCommand;

#if defined(__EMSCRIPTEN__)
constexpr bool kWebBuild = true;
#else
constexpr bool kWebBuild = false;
#endif

class SdlOutput final : public AudioOutput {
 public:
  SdlOutput() = default;
  ~SdlOutput() override {
    if (device) SDL_CloseAudioDevice(device);  // returns once a running callback has finished
    if (initialised) SDL_AudioQuit();
  }
  SdlOutput(const SdlOutput&) = delete;
  SdlOutput& operator=(const SdlOutput&) = delete;

  // False (with SDL's reason in SDL_GetError) when the driver or the device cannot be opened.
  // `driver` nullptr: SDL's choice, which follows SDL_AUDIODRIVER. The driver is named here rather
  // than through a hint, as this may run off the main thread, which reads hints.
  bool Open(const char* driver) {
    initialised = SDL_AudioInit(driver) == 0;
    if (!initialised) return false;
    SDL_AudioSpec wanted{};
    wanted.freq = 48000;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &SdlOutput::Callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                                 SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (!device) return false;
    // The device opens paused, so the callback cannot run before the mixer exists.
    mixer = std::make_unique<audio_detail::Mixer>(obtained.freq, obtained.channels);
    channels = obtained.channels;
    const std::string_view opened = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?";
    name = log::Join("sdl:", opened);
    if (opened == "dummy") {
      log::Info("AUDIO", "no sound device: the game plays to SDL's dummy driver, silently");
    } else {
      log::Info("AUDIO", "opened ", name, " at ", obtained.freq, " Hz, ", channels, " channels");
    }
    SDL_PauseAudioDevice(device, 0);
    return true;
  }

  std::string_view Name() const override { return name; }
  void StartVoice(const VoiceRequest& request) override {
    mixer->Post(
        {MixCommand::Kind::Start, request.id, request.clip, request.volume, request.loop, request.pitch});
  }
  void StopVoice(VoiceId id) override { mixer->Post({MixCommand::Kind::Stop, id}); }
  void SetVoiceVolume(VoiceId id, float volume) override {
    mixer->Post({MixCommand::Kind::Volume, id, {}, volume});
  }
  void SetMasterGain(float gain) override { mixer->Post({MixCommand::Kind::Gain, 0, {}, gain}); }
  void SetPaused(bool paused) override { SDL_PauseAudioDevice(device, paused ? 1 : 0); }

 private:
  // SDL's audio thread; the stream is float samples in the obtained layout.
  static void Callback(void* self, Uint8* stream, int bytes) {
    auto& output = *static_cast<SdlOutput*>(self);
    const std::size_t frames = static_cast<std::size_t>(bytes) / sizeof(float) / output.channels;
    output.mixer->Mix(reinterpret_cast<float*>(stream), frames);
  }

  bool initialised = false;
  SDL_AudioDeviceID device = 0;
  std::unique_ptr<audio_detail::Mixer> mixer;
  std::size_t channels = 2;
  std::string name = "sdl";
};

std::unique_ptr<SdlOutput> TryOpen(const char* driver) {
  auto output = std::make_unique<SdlOutput>();
  if (output->Open(driver)) return output;
  log::Warning("AUDIO", "cannot open the audio device: ", SDL_GetError());
  return nullptr;  // closing it quits the audio driver again
}

// SDL probes the sound servers and then ALSA; with no sound card at all ALSA prints a page of
// errors on stderr and the probe costs about a tenth of a second. There is nothing to probe when
// there is no ALSA playback device and no sound server socket. SDL_AUDIODRIVER is always obeyed.
// A browser always has its own audio (it starts at the first tap or key).
bool NothingToProbe() {
  namespace fs = std::filesystem;
#if defined(__EMSCRIPTEN__)
  return false;
#endif
  if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return false;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator("/dev/snd", error)) {
    if (entry.path().filename().string().starts_with("pcmC")) return false;
  }
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
    for (const char* socket : {"pulse/native", "pipewire-0"}) {
      if (fs::exists(fs::path(runtime) / socket, error)) return false;
    }
  }
  return true;
}

}  // namespace

std::unique_ptr<AudioOutput> OpenSdlOutput() {
  const bool nothingToProbe = NothingToProbe();
  if (auto output = TryOpen(nothingToProbe ? "dummy" : nullptr)) return output;
  if (nothingToProbe) return nullptr;
  // Machines without a sound card: the dummy driver consumes the mix at the device's pace, so
  // everything downstream behaves as with a real device.
  log::Warning("AUDIO", "falling back to SDL's dummy audio driver");
  return TryOpen("dummy");
}

namespace {

std::unique_ptr<AudioOutput> OpenSdlOrNullOutput() {
  if (auto output = OpenSdlOutput()) return output;
  log::Warning("AUDIO", "no audio output; the game runs silent");
  return std::make_unique<NullOutput>();
}

}  // namespace

std::unique_ptr<AudioOutput> OpenDefaultOutput() {
  // A sound server or an ALSA device can take a while to answer, or not answer at all. A browser's
  // answers at once, and a web build has no threads.
  if (!NothingToProbe() && !kWebBuild) return OpenInBackground(&OpenSdlOrNullOutput);
  return OpenSdlOrNullOutput();
}

}  // namespace engine
