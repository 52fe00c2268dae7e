/*
 * Checks the mixer by posting commands and then asking for a few frames of sound. Clips hold one
 * constant value, so an expected sample is a plain sum of value times volume, and a voice's end
 * shows as the frame where that sum drops. Commands posted before a Mix already count in it.
 */
#include "engine/audio/detail/mixer.h"

#include <gtest/gtest.h>

using engine::audio_detail::MixCommand;
using engine::audio_detail::Mixer;

namespace {

constexpr int kRate = 16000;

engine::AudioClip Constant(float value, std::size_t frames, int rate = kRate) {
  return engine::AudioClip::FromSamples("c", std::vector<float>(frames, value), 1, rate);
}

struct MixerTest : ::testing::Test {
  Mixer mixer{kRate, 2};
  std::vector<float> out;
  void Start(engine::VoiceId id, const engine::AudioClip& clip, float volume = 1, bool loop = false) {
    mixer.Post({MixCommand::Kind::Start, id, clip, volume, loop});
  }
  // Mixes `frames` frames and returns the left channel.
  std::vector<float> Mix(std::size_t frames) {
    // A value no mix can give, so a sample left unwritten does not pass for silence.
    out.assign(frames * 2, -9.0f);
    mixer.Mix(out.data(), frames);
    std::vector<float> left;
    for (std::size_t i = 0; i < frames; ++i) left.push_back(out[2 * i]);
    return left;
  }
};

TEST_F(MixerTest, OverlappingVoicesAddUpOnBothChannels) {
  Start(1, Constant(0.25f, 100));
  Start(2, Constant(0.5f, 100), 0.5f);
  const auto left = Mix(10);
  // 0.25 at full volume plus 0.5 at half volume.
  EXPECT_FLOAT_EQ(left[5], 0.5f);
  EXPECT_FLOAT_EQ(out[11], 0.5f);  // the right channel of frame 5
}

TEST_F(MixerTest, OnceVoiceEndsAndLoopWrapsAround) {
  Start(1, Constant(0.5f, 4));
  Start(2, Constant(0.25f, 4), 1, true);
  const auto left = Mix(8);
  // Frame 3 is the last of the once voice, 0.5 + 0.25; by frame 6 only the loop is left.
  EXPECT_FLOAT_EQ(left[3], 0.75f);
  EXPECT_FLOAT_EQ(left[6], 0.25f);
  EXPECT_EQ(mixer.VoiceCount(), 1u);
}

TEST_F(MixerTest, GainZeroSilencesAndStopEndsAVoice) {
  Start(1, Constant(0.5f, 100), 1, true);
  // For a Gain command the volume slot carries the gain; the id and the clip are left blank.
  mixer.Post({MixCommand::Kind::Gain, 0, {}, 0});
  EXPECT_FLOAT_EQ(Mix(4)[2], 0.0f);
  mixer.Post({MixCommand::Kind::Gain, 0, {}, 1});
  mixer.Post({MixCommand::Kind::Stop, 1});
  EXPECT_FLOAT_EQ(Mix(4)[2], 0.0f);
  EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST_F(MixerTest, ClipAtHalfTheRateLastsTwiceAsManyFrames) {
  Start(1, Constant(0.5f, 10, kRate / 2));
  // Ten frames at 8000 Hz fill twenty at 16000 Hz, numbers 0 to 19.
  const auto left = Mix(30);
  EXPECT_FLOAT_EQ(left[19], 0.5f);
  EXPECT_FLOAT_EQ(left[20], 0.0f);
}

TEST_F(MixerTest, AVoiceAtTwiceThePitchEndsInHalfTheFrames) {
  mixer.Post({MixCommand::Kind::Start, 1, Constant(0.5f, 100), 1, false, 2});
  const auto left = Mix(60);
  EXPECT_FLOAT_EQ(left[49], 0.5f);
  EXPECT_FLOAT_EQ(left[50], 0.0f);
}

TEST_F(MixerTest, OutputIsClampedToFullScale) {
  // Four voices of 0.5 would add up to 2.
  for (engine::VoiceId id = 1; id <= 4; ++id) Start(id, Constant(0.5f, 10));
  EXPECT_FLOAT_EQ(Mix(2)[0], 1.0f);
}

}  // namespace
