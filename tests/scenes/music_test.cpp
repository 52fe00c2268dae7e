// The loops made in code, and the music ducking under the pause panel and full-screen ads.
#include "scenes/kit/music.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/world.h"

namespace {

using scenes::kit::Tune;

// Checks the generated loops by reading their samples, and the ducking by running a small world
// frame by frame. The loop test compares the jump from a clip's last frame to its first with steps
// inside the clip. The ducking test shows and hides a panel and reads the volume of the source
// that MusicDuck steers.
struct LoopCase {
  const char* name;
  const engine::AudioClip* clip;
  double shortest;
};

TEST(Music, EveryLoopIsLongStereoAndSeamless) {
  const LoopCase loops[] = {
      {"menu", &scenes::kit::MusicLoop(Tune::Menu), 30},
      {"City", &scenes::kit::MusicLoop(Tune::City), 30},
      {"Village", &scenes::kit::MusicLoop(Tune::Village), 30},
      {"City ambience", &scenes::kit::AmbientLoop(state::Map::City), 20},
      {"Village ambience", &scenes::kit::AmbientLoop(state::Map::Village), 20},
  };
  for (const LoopCase& loop : loops) {
    const engine::AudioClip& clip = *loop.clip;
    // An ASSERT, because with no frames the subtraction below would wrap round to a huge index.
    ASSERT_FALSE(clip.Empty()) << loop.name;
    EXPECT_EQ(clip.Channels(), 2) << loop.name;
    EXPECT_EQ(clip.SampleRate(), 44100) << loop.name;
    EXPECT_GE(clip.Length(), loop.shortest) << loop.name;
    // Over the seam the wave moves no more than it does from one frame to the next elsewhere.
    const std::size_t last = clip.FrameCount() - 1;
    float largestStep = 0;
    // Looks at one neighbouring pair in seven, about 189,000 for 30 seconds at 44100. Skipping
    // pairs can only lower the largest step found, which makes the seam check stricter, never
    // looser.
    for (std::size_t frame = 1; frame < clip.FrameCount(); frame += 7)
      largestStep = std::max(largestStep, std::abs(clip.SampleAt(frame, 0) - clip.SampleAt(frame - 1, 0)));
    EXPECT_LE(std::abs(clip.SampleAt(0, 0) - clip.SampleAt(last, 0)), largestStep + 1e-3f) << loop.name;
  }
  EXPECT_EQ(&scenes::kit::MusicLoop(Tune::Menu), &scenes::kit::MusicLoop(Tune::Menu)) << "made once";
  EXPECT_NE(scenes::kit::MusicLoop(Tune::City), scenes::kit::MusicLoop(Tune::Village));
}

TEST(Music, DucksWhileAPanelIsShownAndComesBackAfter) {
  engine::World world;
  auto out = std::make_unique<engine::RecordingOutput>();
  world.AddSystem(std::make_unique<engine::AudioSystem>(std::move(out)));
  engine::Object& sound = world.CreateObject("Sound");
  engine::Object& panel = world.CreateObject("ResumePanel");
  panel.SetActive(false);
  auto& music = sound.AddComponent<engine::AudioSource>();
  music.SetVolume(0.4f);
  auto& duck = sound.AddComponent<scenes::kit::MusicDuck>();
  duck.music = engine::Ref<engine::AudioSource>(music);
  // The level to return to, set equal to the source's own volume so that nothing should change
  // until a panel shows.
  duck.volume = 0.4f;
  duck.panels.emplace_back(panel);
  const auto run = [&](double seconds) {
    // Half a second gives 30 frames, which is all the time the fade has in either direction.
    for (int frame = 0; frame < seconds * 60; ++frame) world.Frame(1.0f / 60);
  };
  run(0.5);
  EXPECT_FLOAT_EQ(music.Volume(), 0.4f);
  panel.SetActive(true);
  world.SetTimeScale(0);  // the pause panel freezes the game; the music eases down on real time
  run(0.5);
  EXPECT_NEAR(music.Volume(), 0.4f * duck.ducked, 1e-4f);
  panel.SetActive(false);
  world.SetTimeScale(1);
  run(0.5);
  // Tighter than the check while ducked: the volume has to land back on its level, not just come
  // near it.
  EXPECT_FLOAT_EQ(music.Volume(), 0.4f);
}

}  // namespace
