/*
 * Plays sounds through sources into a recording output and checks what reached it: clip, frame,
 * volume, pitch, and whether each voice was heard or stopped. Requests and changes of state show
 * up in the recording at once; frames are run only where time has to pass. One-shots overlap and
 * outlive the silencing of their source, while Play owns a single voice that restarts and stops
 * with the source. Plays are listed in the order of the requests, and the tests index them by that
 * order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/audio/audio.h"
#include "tests/support/recorder.h"

using ::testing::ElementsAre;
using ::testing::Field;

namespace {

// Adds a half before the cast, which truncates; otherwise a quotient just under a whole number
// would lose a frame.
int FramesFor(float seconds) { return static_cast<int>(seconds / test::kStep + 0.5f); }

// Mono at 8000 Hz, so the default half second is 4000 samples.
engine::AudioClip Beep(std::string name, float seconds = 0.5f) {
  return engine::AudioClip::FromSamples(std::move(name),
                                        std::vector<float>(static_cast<int>(seconds * 8000), 0.5f), 1, 8000);
}

// The members below are initialised in order before the constructor body runs: the world first,
// then the objects made from it. The source therefore exists before the audio system is added and
// must find it later. The system owns the output; the raw pointer kept here is good for as long as
// the system lives.
struct AudioTest : ::testing::Test {
  AudioTest() {
    auto out = std::make_unique<engine::RecordingOutput>();
    output = out.get();
    system = &world.AddSystem(std::make_unique<engine::AudioSystem>(std::move(out)));
    listenerObject.AddComponent<engine::AudioListener>();
  }
  void Run(int frames) { test::RunFrames(world, frames); }

  engine::World world;
  engine::RecordingOutput* output = nullptr;
  engine::AudioSystem* system = nullptr;
  engine::Object& listenerObject = world.CreateObject("SoundManager");
  engine::Object& speaker = world.CreateObject("speaker");
  engine::AudioSource& source = speaker.AddComponent<engine::AudioSource>();
  engine::AudioClip click = Beep("click");
};

TEST_F(AudioTest, OverlappingOneShotsAreEachPlayedWithFrameSourceAndVolume) {
  source.SetVolume(0.5f);
  source.PlayOneShot(click);
  source.PlayOneShot(click, 0.5f);
  Run(1);
  source.PlayOneShot(Beep("crunch"));
  ASSERT_EQ(output->Plays().size(), 3u);
  EXPECT_THAT(output->Plays(), ElementsAre(Field(&engine::RecordingOutput::Play::clip, "click"),
                                           Field(&engine::RecordingOutput::Play::clip, "click"),
                                           Field(&engine::RecordingOutput::Play::clip, "crunch")));
  const auto& plays = output->Plays();
  EXPECT_EQ(plays[0].frame, plays[1].frame);
  EXPECT_EQ(plays[2].frame, plays[0].frame + 1);
  // The source's volume times the one-shot's own: 0.5 * 1, then 0.5 * 0.5.
  EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
  EXPECT_FLOAT_EQ(plays[1].volume, 0.25f);
  EXPECT_EQ(plays[0].source.Get(), &source);
  EXPECT_EQ(plays[0].sourcePath, "speaker");
  EXPECT_FALSE(plays[0].stopped);
  EXPECT_EQ(system->VoiceCount(), 3u);
}

TEST_F(AudioTest, WithoutAnActiveListenerPlaysAreRecordedAsMuted) {
  // No frame is run between this and the checks, so the gain has to follow the listener
  // immediately.
  listenerObject.SetActive(false);
  EXPECT_FALSE(system->Audible());
  EXPECT_EQ(output->MasterGain(), 0.0f);
  source.PlayOneShot(click);
  EXPECT_TRUE(output->HeardPlays().empty());
  ASSERT_EQ(output->Plays().size(), 1u);
  EXPECT_FALSE(output->Plays()[0].heard);

  listenerObject.SetActive(true);
  EXPECT_EQ(output->MasterGain(), 1.0f);
  source.PlayOneShot(click);
  // Only the new play counts; the one made while muted stays unheard.
  EXPECT_EQ(output->HeardPlays().size(), 1u);
}

TEST_F(AudioTest, DisabledListenerHearsNothingEither) {
  // Here the object stays active and only the component is switched off.
  listenerObject.GetComponent<engine::AudioListener>()->SetEnabled(false);
  EXPECT_FALSE(system->Audible());
  source.PlayOneShot(click);
  EXPECT_TRUE(output->HeardPlays().empty());
}

struct SilenceCase {
  const char* name;
  void (*silence)(engine::AudioSource&);
};

class SilentSource : public AudioTest, public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(SilentSource, StopsItsLoopKeepsItsOneShotsAndPlaysNothingNew) {
  source.SetClip(Beep("music", 8));
  source.SetLoop(true);
  source.Play();
  source.PlayOneShot(click);
  GetParam().silence(source);
  // Play 0 is the loop and play 1 the one-shot. Only the loop is cut; the click may ring out.
  EXPECT_TRUE(output->Plays()[0].stopped);
  EXPECT_FALSE(output->Plays()[1].stopped);
  EXPECT_FALSE(source.IsPlaying());

  // A silent source drops both kinds of request, so the count stays at two.
  source.PlayOneShot(click);
  source.Play();
  EXPECT_EQ(output->Plays().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    AudioSource, SilentSource,
    ::testing::Values(SilenceCase{"Inactive", [](engine::AudioSource& s) { s.GetObject().SetActive(false); }},
                      SilenceCase{"Disabled", [](engine::AudioSource& s) { s.SetEnabled(false); }}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(AudioTest, PlayOnAwakeStartsTheLoopEachTimeTheSourceIsEnabled) {
  engine::Object& music = world.CreateObject("music");
  music.SetActive(false);
  // Added to an inactive object, so starting by itself has to wait for the activation.
  music.AddComponent<engine::AudioSource>(Beep("music", 8), true, true);
  EXPECT_TRUE(output->Plays().empty());
  music.SetActive(true);
  music.SetActive(false);
  music.SetActive(true);
  // Two activations give two voices; switching off in between stopped the first.
  ASSERT_EQ(output->Plays().size(), 2u);
  EXPECT_TRUE(output->Plays()[0].loop);
  EXPECT_TRUE(output->Plays()[0].stopped);
  EXPECT_FALSE(output->Plays()[1].stopped);
}

TEST_F(AudioTest, PlayRestartsTheSourceVoiceAndEndsAfterTheClipsLengthInRealTime) {
  source.SetClip(Beep("jingle", 0.5f));
  source.Play();
  // Replaces the voice of the first call, where a second one-shot would have overlapped it.
  source.Play();
  ASSERT_EQ(output->Plays().size(), 2u);
  EXPECT_TRUE(output->Plays()[0].stopped);
  world.SetTimeScale(0);  // game time does not hold the sound
  // 0.4 s of the 0.5 s clip leaves it playing; the next 0.2 s brings it to 0.6 s, past the end.
  Run(FramesFor(0.4f));
  EXPECT_TRUE(source.IsPlaying());
  Run(FramesFor(0.2f));
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, VolumeChangesReachVoicesThatArePlaying) {
  source.PlayOneShot(click, 0.5f);
  source.SetVolume(0.4f);
  // The one-shot's own factor is kept and combined with the new source volume: 0.4 * 0.5.
  EXPECT_FLOAT_EQ(output->Plays()[0].currentVolume, 0.2f);
  // Values above full volume are clamped to 1.
  source.SetVolume(7.0f);
  EXPECT_FLOAT_EQ(source.Volume(), 1.0f);
}

TEST_F(AudioTest, TooManyVoicesStopTheOldestOneShot) {
  // The <= makes one play more than the limit, so exactly one voice has to give way.
  for (std::size_t i = 0; i <= engine::AudioSystem::kMaxVoices; ++i) source.PlayOneShot(click);
  EXPECT_EQ(system->VoiceCount(), engine::AudioSystem::kMaxVoices);
  EXPECT_TRUE(output->Plays().front().stopped);
  EXPECT_FALSE(output->Plays().back().stopped);
}

TEST_F(AudioTest, EmptyClipPlaysNothing) {
  source.PlayOneShot(engine::AudioClip());
  // No clip has been set on the source, so Play has nothing to start either.
  source.Play();
  EXPECT_TRUE(output->Plays().empty());
}

// With no audio system in the world, requests are dropped; the last line also takes a source
// through deactivation with no voice to stop.
TEST(AudioWithoutSystem, SourcesAndListenersDoNothing) {
  engine::World world;
  engine::Object& object = world.CreateObject("o");
  object.AddComponent<engine::AudioListener>();
  auto& source = object.AddComponent<engine::AudioSource>(Beep("x"), true, true);
  source.PlayOneShot(Beep("y"));
  EXPECT_FALSE(source.IsPlaying());
  object.SetActive(false);
}

TEST_F(AudioTest, AClipOfTakesPlaysADifferentTakeEachTimeAndPlainClipsNeverVary) {
  // The empty entry is left out, so four entries give three takes, numbered 0 to 2, and asking for
  // number 3 gives an empty clip.
  const engine::AudioClip crunch = engine::AudioClip::Takes("crunch", {Beep("a"), Beep("b"), {}, Beep("c")});
  ASSERT_EQ(crunch.TakeCount(), 3u);
  EXPECT_EQ(crunch.Name(), "crunch");
  EXPECT_EQ(crunch.Take(1).Name(), "b");
  EXPECT_TRUE(crunch.Take(3).Empty());
  // A single usable take needs no group: the result is that clip, under its own name.
  EXPECT_EQ(engine::AudioClip::Takes("one", {{}, Beep("only")}).Name(), "only");
  EXPECT_TRUE(engine::AudioClip::Takes("none", {}).Empty());
  std::set<std::string> heard;
  for (int play = 0; play < 12; ++play) source.PlayOneShot(crunch);
  source.PlayOneShot(click);
  const auto& plays = output->Plays();
  for (std::size_t at = 0; at < 12; ++at) {
    heard.insert(plays[at].clip);
    if (at > 0) {
      EXPECT_NE(plays[at].clip, plays[at - 1].clip) << "the same take twice in a row";
    }
    EXPECT_FLOAT_EQ(plays[at].pitch, 1.0f) << "no variation asked for";
  }
  // Twelve plays have to bring up all three takes, so merely swapping between two is not enough.
  EXPECT_EQ(heard.size(), 3u);
  EXPECT_EQ(plays[12].clip, "click");
}

TEST_F(AudioTest, VariationNudgesEachOneShotsPitchAndVolumeWithinItsSpread) {
  // The first value is a spread in semitones, up or down; the second is the largest share of
  // volume taken off. Here pitch stays between 2^(-2/12), about 0.891, and 2^(2/12), about 1.122,
  // and a one-shot of 0.5 plays between 0.4 and 0.5, never louder than asked.
  source.SetVariation(2, 0.2f);
  std::set<float> pitches;
  for (int play = 0; play < 20; ++play) source.PlayOneShot(click, 0.5f);
  for (const auto& play : output->Plays()) {
    EXPECT_GE(play.pitch, std::exp2(-2.0f / 12) - 1e-4f);
    EXPECT_LE(play.pitch, std::exp2(2.0f / 12) + 1e-4f);
    EXPECT_GE(play.volume, 0.5f * 0.8f - 1e-4f);
    EXPECT_LE(play.volume, 0.5f + 1e-4f);
    pitches.insert(play.pitch);
  }
  // The set counts distinct values; asking for more than 15 of 20 leaves room for a few chance
  // repeats.
  EXPECT_GT(pitches.size(), 15u) << "no two alike";
  source.SetLoop(true);
  source.SetClip(click);
  // The variation is still set here, but it applies to one-shots alone.
  source.Play();
  EXPECT_FLOAT_EQ(output->Plays().back().pitch, 1.0f) << "the Play voice never varies";
}

}  // namespace
