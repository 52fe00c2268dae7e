// OpenInBackground: an output whose opening runs on a thread of its own.
#include <algorithm>
#include <chrono>
#include <future>
#include <utility>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/log.h"

namespace engine {
namespace {

class BackgroundOutput final : public AudioOutput {
 public:
  explicit BackgroundOutput(std::function<std::unique_ptr<AudioOutput>()> open)
      : opening(std::async(std::launch::async, std::move(open))) {}
  // The future of std::async waits for the opening thread when it goes.

  std::string_view Name() const override { return output ? output->Name() : "opening"; }

  void StartVoice(const VoiceRequest& request) override {
    if (Ready()) {
      output->StartVoice(request);
    } else if (request.loop) {
      loops.push_back(request);
    }
  }
  void StopVoice(VoiceId id) override {
    if (Ready()) {
      output->StopVoice(id);
    } else {
      std::erase_if(loops, [id](const VoiceRequest& loop) { return loop.id == id; });
    }
  }
  void SetVoiceVolume(VoiceId id, float volume) override {
    if (Ready()) {
      output->SetVoiceVolume(id, volume);
      return;
    }
    for (VoiceRequest& loop : loops) {
      if (loop.id == id) loop.volume = volume;
    }
  }
  void SetMasterGain(float gain) override {
    masterGain = gain;
    if (Ready()) output->SetMasterGain(gain);
  }
  void SetPaused(bool value) override {
    paused = value;
    if (Ready()) output->SetPaused(value);
  }
  void Poll() override {
    if (Ready()) output->Poll();
  }

 private:
  // Takes the output over once the opening thread is done; main thread only.
  bool Ready() {
    if (output) return true;
    if (opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    output = opening.get();
    if (!output) {
      log::Warning("AUDIO", "no audio output; the game runs silent");
      output = std::make_unique<NullOutput>();
    }
    output->SetMasterGain(masterGain);
    output->SetPaused(paused);
    for (const VoiceRequest& loop : loops) output->StartVoice(loop);
    loops.clear();
    return true;
  }

  std::future<std::unique_ptr<AudioOutput>> opening;
  std::unique_ptr<AudioOutput> output;
  std::vector<VoiceRequest> loops;  // asked for before the output opened, and not stopped
  float masterGain = 1;
  bool paused = false;
};

}  // namespace

std::unique_ptr<AudioOutput> OpenInBackground(std::function<std::unique_ptr<AudioOutput>()> open) {
  return std::make_unique<BackgroundOutput>(std::move(open));
}

}  // namespace engine
