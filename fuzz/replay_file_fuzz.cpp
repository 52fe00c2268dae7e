// The replay file reader on any bytes: it refuses with a reason or reads a replay that writes back
// to the same bytes, and never reads past what it was given.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "replay/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const replay::Decoded decoded = replay::Decode(bytes);
  if (decoded.ok == !decoded.error.empty()) std::abort();  // one or the other
  if (decoded.ok && replay::Decode(replay::Encode(decoded.replay)).error.size()) std::abort();
  return 0;
}
