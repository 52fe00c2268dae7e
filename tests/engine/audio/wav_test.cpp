/*
 * Builds WAV files byte by byte in memory, parses them and checks the clip that comes back; sounds
 * from the source tree are loaded from disk as well. Garbage or a missing file must give an empty
 * clip and one log line. WavBytes::Make writes a fixed layout, and several tests cut or patch its
 * bytes by offset, so a change to that layout means changing those offsets too.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "tests/support/log_capture.h"

namespace {

// Rooted at the source directory, so the tests do not depend on the folder they are started from.
const std::filesystem::path kSounds = std::filesystem::path(STOMPTOWN_SOURCE_DIR) / "assets" / "sounds";

// Collects warnings while it lives, so expected failures stay off the test output.
struct CapturedLog {
  // Declared before the hook that writes to it, so it is built first and destroyed last. The hook
  // holds this object's address, so the object must stay where it is.
  std::vector<std::string> lines;
  test::LogHook hook{
      [this](engine::log::Level, std::string_view, std::string_view text) { lines.emplace_back(text); }};
};

// A WAV file in memory: header fields as given, so tests can also write wrong ones.
struct WavBytes {
  std::vector<std::byte> bytes;
  void Text(const char* tag) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::byte>(tag[i]));
  }
  // Writes the lowest byte first, as WAV stores its numbers: 44100 in four bytes is 44 AC 00 00.
  void Int(std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::byte>((value >> (8 * i)) & 0xFF));
  }
  // Offsets that the tests rely on: the LIST size is at 16, the format chunk at 22, bits per
  // sample at 44, the data tag at 46, its size at 50 and the samples from 54 on.
  static WavBytes Make(std::uint16_t format, int channels, int rate, int bits,
                       const std::vector<std::uint32_t>& samples) {
    WavBytes wav;
    const int block = channels * bits / 8;
    // Samples are single channel values, not frames: two of 16 bits make 4 bytes, which is one
    // stereo frame.
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * bits / 8);
    wav.Text("RIFF");
    wav.Int(36 + dataSize, 4);
    wav.Text("WAVE");
    wav.Text("LIST");  // an unknown chunk to step over
    wav.Int(2, 4);
    wav.Int(0, 2);
    wav.Text("fmt ");
    wav.Int(16, 4);
    wav.Int(format, 2);
    wav.Int(channels, 2);
    wav.Int(rate, 4);
    wav.Int(rate * block, 4);
    wav.Int(block, 2);
    wav.Int(bits, 2);
    wav.Text("data");
    wav.Int(dataSize, 4);
    for (std::uint32_t sample : samples) wav.Int(sample, bits / 8);
    return wav;
  }
};

struct ShippedSound {
  const char* file;
  int sampleRate;
};

class ShippedSounds : public ::testing::TestWithParam<ShippedSound> {};

TEST_P(ShippedSounds, LoadAsNonEmptyMonoClips) {
  const engine::AudioClip clip = engine::AudioClip::LoadWav(kSounds / GetParam().file);
  ASSERT_FALSE(clip.Empty());
  // The clip takes its name from the file name without the extension.
  EXPECT_EQ(clip.Name(), std::filesystem::path(GetParam().file).stem().string());
  EXPECT_EQ(clip.Channels(), 1);
  EXPECT_EQ(clip.SampleRate(), GetParam().sampleRate);
  EXPECT_GT(clip.Length(), 0.01);
  EXPECT_LT(std::filesystem::file_size(kSounds / GetParam().file), 200u * 1024u);
}

INSTANTIATE_TEST_SUITE_P(
    Wav, ShippedSounds,
    ::testing::Values(ShippedSound{"typing_click.wav", 44100}, ShippedSound{"roar.wav", 44100},
                      ShippedSound{"crunch_1.wav", 44100}, ShippedSound{"crunch_4.wav", 44100},
                      ShippedSound{"smash_1.wav", 44100}, ShippedSound{"smash_4.wav", 44100},
                      ShippedSound{"click_3.wav", 44100}, ShippedSound{"coin_3.wav", 44100},
                      ShippedSound{"step_small_3.wav", 44100}, ShippedSound{"step_large_3.wav", 44100},
                      ShippedSound{"captor_siren.wav", 44100}));

// The shipped sounds stay small: every loop is made in code, never shipped.
TEST(Wav, TheShippedSoundsTakeUnderAMegabyteAndAHalf) {
  std::uintmax_t total = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kSounds)) total += entry.file_size();
  EXPECT_LT(total, 1536u * 1024u);
}

struct FormatCase {
  const char* name;
  std::uint16_t format;
  int bits;
  std::uint32_t left, right;  // raw sample values of the one stereo frame
  float expectLeft, expectRight;
};

class WavFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(WavFormats, DecodeToTheSameScale) {
  const FormatCase& c = GetParam();
  const WavBytes wav = WavBytes::Make(c.format, 2, 48000, c.bits, {c.left, c.right});
  const engine::AudioClip clip = engine::AudioClip::ParseWav(wav.bytes, c.name);
  ASSERT_FALSE(clip.Empty());
  EXPECT_EQ(clip.FrameCount(), 1u);
  // The first argument is the frame, the second the channel.
  EXPECT_NEAR(clip.SampleAt(0, 0), c.expectLeft, 1e-4f);
  EXPECT_NEAR(clip.SampleAt(0, 1), c.expectRight, 1e-4f);
}

// Copies the bit pattern, since a cast would convert the value and reading through another pointer
// type is undefined.
std::uint32_t FloatBits(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Each case is half of full scale or a known float. 8-bit samples are unsigned around 128, so 192
// gives (192 - 128) / 128 = 0.5. Wider ones are signed: 0xC000 is -16384, and divided by 32768
// gives -0.5. The 24-bit case also checks that the sign is carried into the wider integer.
INSTANTIATE_TEST_SUITE_P(Wav, WavFormats,
                         ::testing::Values(FormatCase{"Pcm8", 1, 8, 192, 64, 0.5f, -0.5f},
                                           FormatCase{"Pcm16", 1, 16, 16384, 0xC000, 0.5f, -0.5f},
                                           FormatCase{"Pcm24", 1, 24, 0x400000, 0xC00000, 0.5f, -0.5f},
                                           FormatCase{"Pcm32", 1, 32, 0x40000000, 0xC0000000, 0.5f, -0.5f},
                                           FormatCase{"Float32", 3, 32, FloatBits(0.25f), FloatBits(-0.75f),
                                                      0.25f, -0.75f}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

struct GarbageCase {
  const char* name;
  std::vector<std::byte> bytes;
};

std::vector<std::byte> Cut(std::vector<std::byte> bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// 54 bytes of headers and four 16-bit samples, 62 bytes in all.
std::vector<std::byte> GoodFile() { return WavBytes::Make(1, 1, 44100, 16, {1, 2, 3, 4}).bytes; }

std::vector<GarbageCase> GarbageCases() {
  std::vector<std::byte> noise;
  // A fixed formula, so the noise is the same on every run.
  for (int i = 0; i < 300; ++i) noise.push_back(static_cast<std::byte>(i * 37 + 11));
  std::vector<std::byte> giantChunk = GoodFile();
  giantChunk[16] = std::byte{0xFF};  // the LIST chunk claims more bytes than exist
  giantChunk[17] = giantChunk[18] = giantChunk[19] = std::byte{0xFF};
  // The cuts follow the layout: 12 bytes end after the WAVE tag, 30 after the format chunk's size
  // but before its content, and 46 after the whole format chunk, just before the data tag.
  return {
      {"Empty", {}},
      {"Noise", noise},
      {"HeaderOnly", Cut(GoodFile(), 12)},
      {"FormatCut", Cut(GoodFile(), 30)},
      {"NoData", Cut(GoodFile(), 46)},
      {"ChunkPastEnd", giantChunk},
      {"FiveChannels", WavBytes::Make(1, 5, 44100, 16, {0, 0, 0, 0, 0}).bytes},
      {"TinyRate", WavBytes::Make(1, 1, 100, 16, {0}).bytes},
      {"Float64", WavBytes::Make(3, 1, 44100, 32, {0}).bytes},  // patched below
      {"Adpcm", WavBytes::Make(2, 1, 44100, 16, {0}).bytes},
  };
}

TEST(Wav, GarbageGivesAnEmptyClipAndAWarning) {
  // Taken by non-const reference because one case is still patched here; the loop keeps the
  // returned vector alive.
  for (GarbageCase& c : GarbageCases()) {
    SCOPED_TRACE(c.name);
    // Make would write samples of that width from 32-bit values, so the field alone is changed,
    // from 32 to 64.
    if (std::string(c.name) == "Float64") c.bytes[44] = std::byte{64};  // bits per sample
    CapturedLog log;
    EXPECT_TRUE(engine::AudioClip::ParseWav(c.bytes, c.name).Empty());
    // Exactly one line, and it has to name the clip.
    EXPECT_THAT(log.lines, ::testing::ElementsAre(::testing::HasSubstr(c.name)));
  }
}

TEST(Wav, DataChunkLongerThanTheFileIsCutToWhatIsThere) {
  std::vector<std::byte> bytes = GoodFile();
  // Byte 50 of 62, the lowest of the size field: 8 becomes 255 while only 8 bytes follow. Those
  // still give four mono frames.
  bytes[bytes.size() - 12] = std::byte{0xFF};  // the data size field, 8 bytes of samples after it
  const engine::AudioClip clip = engine::AudioClip::ParseWav(bytes, "streamed");
  ASSERT_FALSE(clip.Empty());
  EXPECT_EQ(clip.FrameCount(), 4u);
}

// Bytes flipped in the header and the first samples of a real file: each result is a clip or an
// empty clip, and the sanitizer build checks that no read leaves the buffer.
TEST(Wav, MutatedHeadersNeverReadOutsideTheBytes) {
  const std::vector<std::byte> original =
      WavBytes::Make(1, 2, 44100, 16, std::vector<std::uint32_t>(64, 7)).bytes;
  std::uint32_t seed = 12345;
  // Starts from a fixed seed and wraps as unsigned arithmetic does, so a failing round comes back
  // on every run.
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  CapturedLog log;
  for (int round = 0; round < 2000; ++round) {
    std::vector<std::byte> bytes = original;
    // The first 64 bytes are the 54 of the headers and 10 of samples.
    for (int flip = 0; flip < 3; ++flip) bytes[next() % 64] = static_cast<std::byte>(next() >> 24);
    // Takes off up to 39 of the 182 bytes, so sizes in the header may also promise more than is
    // there.
    bytes.resize(bytes.size() - next() % 40);
    const engine::AudioClip clip = engine::AudioClip::ParseWav(bytes, "mutated");
    if (!clip.Empty()) {
      // A sample takes at least one byte, so a clip with more samples than bytes would have been
      // read from outside the buffer.
      EXPECT_LE(clip.FrameCount() * static_cast<std::size_t>(clip.Channels()), bytes.size());
    }
  }
}

TEST(Wav, MissingFileOrFolderGivesAnEmptyClip) {
  // The second path is the folder itself, which exists but cannot be read as a file.
  for (const auto& path : {kSounds / "no-such-sound.wav", kSounds}) {
    CapturedLog log;
    EXPECT_TRUE(engine::AudioClip::LoadWav(path).Empty());
    EXPECT_EQ(log.lines.size(), 1u);
  }
}

}  // namespace
