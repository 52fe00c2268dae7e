// The audio clips' assertions against a caller's mistakes stop the program with their message.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/audio/audio.h"
#include "tests/support/death_test.h"

namespace {

// GoogleTest runs suites whose names end in DeathTest before the others, while few threads exist
// to upset the child processes.
class AudioDeathTest : public test::DeathTest {};

TEST_F(AudioDeathTest, AClipOfAnImpossibleLayoutStopsWithItsMessage) {
  using engine::AudioClip;
  // The lambdas are only stored here; each runs later inside EXPECT_DEATH.
  const test::Mistake mistakes[] = {
      {"three channels", [] { (void)AudioClip::FromSamples("c", std::vector<float>(6), 3, 44100); },
       "channels"},
      {"a rate too low", [] { (void)AudioClip::FromSamples("c", std::vector<float>(4), 1, 100); }, "Hz"},
      {"half a frame", [] { (void)AudioClip::FromSamples("c", std::vector<std::int16_t>(5), 2, 44100); },
       "whole frames"},
  };
  // The child process dies and this one lives on, so the loop reaches every mistake.
  for (const test::Mistake& mistake : mistakes) EXPECT_DEATH(mistake.make(), mistake.message) << mistake.what;
}

}  // namespace
