// An output opened on a thread of its own: nothing waits for it, and what was asked before it
// opened reaches it in the state the game left it in.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "tests/support/log_capture.h"

namespace {

using namespace std::chrono_literals;

engine::VoiceRequest Voice(engine::VoiceId id, bool loop, float volume = 1) {
  engine::VoiceRequest request;
  request.id = id;
  request.clip = engine::AudioClip::FromSamples("voice", std::vector<float>(800, 0.1f), 1, 8000);
  request.loop = loop;
  request.volume = volume;
  return request;
}

// Polls until the output is no longer opening, for at most a few seconds.
bool PollUntilOpen(engine::AudioOutput& output) {
  for (int i = 0; i < 500 && output.Name() == "opening"; ++i) {
    output.Poll();
    if (output.Name() == "opening") std::this_thread::sleep_for(10ms);
  }
  return output.Name() != "opening";
}

// An opener held until the test lets it go; the output it makes stays readable through `made`.
struct HeldOpener {
  std::promise<void> gate;
  engine::RecordingOutput* made = nullptr;
  std::unique_ptr<engine::AudioOutput> Start() {
    return engine::OpenInBackground([this, released = gate.get_future().share()] {
      released.wait();
      auto output = std::make_unique<engine::RecordingOutput>();
      made = output.get();
      return std::unique_ptr<engine::AudioOutput>(std::move(output));
    });
  }
};

TEST(BackgroundOutput, CallsWhileOpeningReturnAtOnceAndTheWantedStateReachesTheDevice) {
  HeldOpener opener;
  std::unique_ptr<engine::AudioOutput> output = opener.Start();
  EXPECT_EQ(output->Name(), "opening");
  output->SetMasterGain(0);
  output->StartVoice(Voice(1, false));  // a click: its moment passes before the device opens
  output->StartVoice(Voice(2, true));   // music: still wanted
  output->StartVoice(Voice(3, true));
  output->StopVoice(3);
  output->SetVoiceVolume(2, 0.25f);
  output->SetPaused(true);
  output->Poll();
  EXPECT_EQ(output->Name(), "opening");
  EXPECT_EQ(opener.made, nullptr);

  opener.gate.set_value();
  ASSERT_TRUE(PollUntilOpen(*output));
  EXPECT_EQ(output->Name(), "recording");
  const engine::RecordingOutput& device = *opener.made;
  ASSERT_EQ(device.Plays().size(), 1u);
  EXPECT_EQ(device.Plays()[0].id, 2u);
  EXPECT_TRUE(device.Plays()[0].loop);
  EXPECT_FLOAT_EQ(device.Plays()[0].volume, 0.25f);
  EXPECT_FLOAT_EQ(device.MasterGain(), 0);
  EXPECT_TRUE(device.Paused());

  // From now on every call goes straight through.
  output->StartVoice(Voice(4, false));
  output->StopVoice(2);
  output->SetMasterGain(1);
  ASSERT_EQ(device.Plays().size(), 2u);
  EXPECT_EQ(device.Plays()[1].id, 4u);
  EXPECT_TRUE(device.Plays()[0].stopped);
  EXPECT_FLOAT_EQ(device.MasterGain(), 1);
}

TEST(BackgroundOutput, AnOpenerWithNoOutputLeavesASilentOne) {
  std::unique_ptr<engine::AudioOutput> output;
  {
    test::QuietLog quiet;
    output = engine::OpenInBackground([] { return std::unique_ptr<engine::AudioOutput>(); });
    ASSERT_TRUE(PollUntilOpen(*output));
  }
  EXPECT_EQ(output->Name(), "null");
  output->StartVoice(Voice(1, true));
}

TEST(BackgroundOutput, GoingAwayWhileStillOpeningWaitsForTheOpener) {
  auto opened = std::make_shared<std::atomic<bool>>(false);
  {
    auto output = engine::OpenInBackground([opened] {
      std::this_thread::sleep_for(30ms);
      opened->store(true);
      return std::unique_ptr<engine::AudioOutput>(std::make_unique<engine::NullOutput>());
    });
    output->StartVoice(Voice(1, true));
  }
  EXPECT_TRUE(opened->load());
}

// The audio system takes the output over on its own, frame by frame.
TEST(BackgroundOutput, TheAudioSystemTakesTheOutputOverInItsFrames) {
  HeldOpener opener;
  engine::World world;
  auto& system = world.AddSystem(std::make_unique<engine::AudioSystem>(opener.Start()));
  world.Frame(1.0f / 60);
  EXPECT_EQ(system.Output().Name(), "opening");
  opener.gate.set_value();
  for (int i = 0; i < 500 && system.Output().Name() == "opening"; ++i) {
    std::this_thread::sleep_for(10ms);
    world.Frame(1.0f / 60);
  }
  EXPECT_EQ(system.Output().Name(), "recording");
  EXPECT_FLOAT_EQ(opener.made->MasterGain(), 0) << "no listener yet";
}

}  // namespace
