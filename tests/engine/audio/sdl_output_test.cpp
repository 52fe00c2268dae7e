/*
 * Opens the SDL output and checks by its reported name which driver it ended up with, and how
 * quiet it stays without a sound device. SDL_AUDIODRIVER chooses the driver and must be set or
 * cleared before opening. It belongs to the whole process, so a value left set carries over into
 * the next test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "tests/support/log_capture.h"

namespace {

// Opens, plays one voice, and closes; on machines where even the dummy driver is missing, skips.
void OpenPlayClose(std::string_view expectedName) {
  test::QuietLog quiet;
  std::unique_ptr<engine::AudioOutput> output = engine::OpenSdlOutput();
  // GTEST_SKIP returns from this helper only, so the calling test still runs the lines after the
  // call.
  if (!output) GTEST_SKIP() << "SDL audio cannot start here";
  EXPECT_EQ(output->Name(), expectedName);
  engine::VoiceRequest request;
  request.id = 1;
  request.clip = engine::AudioClip::FromSamples("tone", std::vector<float>(4800, 0.1f), 1, 48000);
  output->StartVoice(request);
  output->SetVoiceVolume(1, 0.5f);
  output->SetPaused(true);
  output->SetPaused(false);
  output->StopVoice(1);
  output.reset();
}

TEST(SdlOutput, OpensAndClosesWithTheDummyDriver) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  OpenPlayClose("sdl:dummy");
}

TEST(SdlOutput, FallsBackToTheDummyDriverWhenTheDeviceCannotOpen) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  OpenPlayClose("sdl:dummy");
  unsetenv("SDL_AUDIODRIVER");
}

// Where there is no sound device, nothing is probed: one line in the log and none from ALSA.
TEST(SdlOutput, NoSoundDeviceGivesOneInfoLineAndNoNoise) {
  std::error_code error;
  // Any one of these signs is enough to skip, since a sound server may be reachable without a
  // device folder.
  const bool soundDevices = std::filesystem::exists("/dev/snd", error) || std::getenv("XDG_RUNTIME_DIR") ||
                            std::getenv("PULSE_SERVER");
  if (soundDevices) GTEST_SKIP() << "this machine may have a sound device";
  unsetenv("SDL_AUDIODRIVER");
  std::vector<engine::log::Level> levels;
  std::string noise;
  {
    test::LogHook hook{[&](engine::log::Level level, auto, auto) { levels.push_back(level); }};
    testing::internal::CaptureStderr();
    std::unique_ptr<engine::AudioOutput> output = engine::OpenSdlOutput();
    // Closed before the capture ends, so noise made while closing counts too.
    output.reset();
    noise = testing::internal::GetCapturedStderr();
  }
  EXPECT_EQ(levels, std::vector<engine::log::Level>{engine::log::Level::Info});
  EXPECT_EQ(noise, "");
}

TEST(SdlOutput, DefaultOutputNeverFails) {
  test::QuietLog quiet;
  // OpenSdlOutput may return null, but this one has to give an output on any machine.
  EXPECT_NE(engine::OpenDefaultOutput(), nullptr);
}

}  // namespace
