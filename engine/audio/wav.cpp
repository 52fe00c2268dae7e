// RIFF/WAVE reading. Every size in the file is checked against the bytes present: a file is
// outside input, and a malformed one gives an empty clip and a warning, never a crash.
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <system_error>

#include "engine/audio/audio.h"
#include "engine/audio/detail/clip_data.h"
#include "engine/core/log.h"

namespace engine {

namespace {

constexpr std::uintmax_t kMaxFileBytes = 64u << 20;  // far above any sound the game ships
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Little-endian reads at an offset the caller has checked.
std::uint32_t Read(std::span<const std::byte> bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | std::to_integer<std::uint32_t>(bytes[at + i]);
  return value;
}

bool TagIs(std::span<const std::byte> bytes, std::size_t at, const char* tag) {
  return std::memcmp(bytes.data() + at, tag, 4) == 0;
}

struct Format {
  std::uint16_t tag = 0;
  int channels = 0;
  int sampleRate = 0;
  int blockAlign = 0;
  int bits = 0;
};

struct Chunks {
  std::optional<Format> format;
  std::span<const std::byte> data;
  bool hasData = false;
};

std::optional<Format> ReadFormat(std::span<const std::byte> chunk) {
  if (chunk.size() < 16) return std::nullopt;
  Format format{static_cast<std::uint16_t>(Read(chunk, 0, 2)), static_cast<int>(Read(chunk, 2, 2)),
                static_cast<int>(Read(chunk, 4, 4)), static_cast<int>(Read(chunk, 12, 2)),
                static_cast<int>(Read(chunk, 14, 2))};
  // The extensible header names the real format in the first two bytes of its sub-format GUID.
  if (format.tag == kFormatExtensible) {
    if (chunk.size() < 26) return std::nullopt;
    format.tag = static_cast<std::uint16_t>(Read(chunk, 24, 2));
  }
  return format;
}

// Walks the chunks after "RIFF....WAVE". A data chunk longer than the file is cut to what is
// there (streamed recordings leave its size unset); any other overlong chunk ends the walk.
Chunks Walk(std::span<const std::byte> bytes) {
  Chunks found;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::size_t size = Read(bytes, at + 4, 4);
    const std::size_t body = at + 8;
    const std::size_t available = bytes.size() - body;
    if (TagIs(bytes, at, "data")) {
      found.data = bytes.subspan(body, std::min(size, available));
      found.hasData = true;
    } else if (size > available) {
      break;
    } else if (TagIs(bytes, at, "fmt ")) {
      found.format = ReadFormat(bytes.subspan(body, size));
    }
    if (size > available) break;
    at = body + size + (size & 1);  // chunks are padded to an even size
  }
  return found;
}

// Empty text when the format is one this reader takes.
std::string Refusal(const Format& f) {
  if (f.channels != 1 && f.channels != 2) return log::Join(f.channels, " channels (1 or 2 are read)");
  if (f.sampleRate < audio_detail::kMinRate || f.sampleRate > audio_detail::kMaxRate) {
    return log::Join("sample rate ", f.sampleRate);
  }
  const bool pcm = f.tag == kFormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  const bool floats = f.tag == kFormatFloat && f.bits == 32;
  if (!pcm && !floats) return log::Join("format ", f.tag, " with ", f.bits, " bits");
  if (f.blockAlign != f.channels * f.bits / 8) return log::Join("block size ", f.blockAlign);
  return {};
}

float SampleAsFloat(const Format& f, std::span<const std::byte> bytes, std::size_t at) {
  if (f.tag == kFormatFloat) {
    const std::uint32_t raw = Read(bytes, at, 4);
    float value;
    std::memcpy(&value, &raw, sizeof value);
    return std::isfinite(value) ? value : 0.0f;
  }
  const int shift = 32 - f.bits;  // sign-extend by moving the sample to the top of 32 bits
  const auto value = static_cast<std::int32_t>(Read(bytes, at, f.bits / 8) << shift);
  return static_cast<float>(value) / 2147483648.0f;
}

std::int16_t SampleAsInt16(const Format& f, std::span<const std::byte> bytes, std::size_t at) {
  if (f.bits == 8) return static_cast<std::int16_t>((static_cast<int>(Read(bytes, at, 1)) - 128) * 256);
  return static_cast<std::int16_t>(Read(bytes, at, 2));
}

template <class Sample, class Convert>
std::vector<Sample> Decode(const Format& f, std::span<const std::byte> data, Convert convert) {
  const std::size_t bytesPerSample = static_cast<std::size_t>(f.bits / 8);
  const std::size_t count = data.size() / static_cast<std::size_t>(f.blockAlign) * f.channels;
  std::vector<Sample> samples(count);
  for (std::size_t i = 0; i < count; ++i) samples[i] = convert(f, data, i * bytesPerSample);
  return samples;
}

AudioClip Refuse(const std::string& name, const std::string& why) {
  log::Warning("AUDIO", "'", name, "' is not a readable WAV file (", why, "); using an empty clip");
  return {};
}

// `source` names the bytes in the log: the file path, or the caller's name.
AudioClip Parse(std::span<const std::byte> bytes, std::string name, const std::string& source) {
  if (bytes.size() < 12 || !TagIs(bytes, 0, "RIFF") || !TagIs(bytes, 8, "WAVE")) {
    return Refuse(source, "no RIFF/WAVE header");
  }
  const Chunks chunks = Walk(bytes);
  if (!chunks.format) return Refuse(source, "no format chunk");
  if (!chunks.hasData) return Refuse(source, "no data chunk");
  const Format& f = *chunks.format;
  if (std::string why = Refusal(f); !why.empty()) return Refuse(source, why);
  if (chunks.data.size() < static_cast<std::size_t>(f.blockAlign)) return Refuse(source, "no samples");
  if (f.bits <= 16) {
    return AudioClip::FromSamples(std::move(name), Decode<std::int16_t>(f, chunks.data, SampleAsInt16),
                                  f.channels, f.sampleRate);
  }
  return AudioClip::FromSamples(std::move(name), Decode<float>(f, chunks.data, SampleAsFloat), f.channels,
                                f.sampleRate);
}

}  // namespace

AudioClip AudioClip::ParseWav(std::span<const std::byte> bytes, std::string name) {
  const std::string source = name;
  return Parse(bytes, std::move(name), source);
}

AudioClip AudioClip::LoadWav(const std::filesystem::path& file) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) return Refuse(file.string(), error.message());
  if (size > kMaxFileBytes) return Refuse(file.string(), log::Join(size, " bytes is too large"));
  std::ifstream in(file, std::ios::binary);
  std::vector<std::byte> bytes(static_cast<std::size_t>(size));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    return Refuse(file.string(), "cannot be read");
  }
  return Parse(bytes, file.stem().string(), file.string());
}

}  // namespace engine
