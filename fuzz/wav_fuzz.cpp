// The WAV reader on any bytes: a clip or an empty clip with a warning, never a crash.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/audio/audio.h"
#include "engine/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet =
      (engine::log::SetCapture([](engine::log::Level, std::string_view, std::string_view) {}), true);
  (void)quiet;
  const engine::AudioClip clip =
      engine::AudioClip::ParseWav(std::span(reinterpret_cast<const std::byte*>(data), size), "fuzz");
  if (!clip.Empty() && (clip.Channels() < 1 || clip.Channels() > 2)) std::abort();
  return 0;
}
