// The calendar's stored time text: any text parses or is refused, and what parses formats back to
// a text that parses to the same time.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/clock/clock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<engine::LocalTime> parsed = engine::ParseRoundTrip(text);
  if (!parsed) return 0;
  const std::string formatted = engine::FormatRoundTrip(*parsed);
  const std::optional<engine::LocalTime> again = engine::ParseRoundTrip(formatted);
  if (!again || !(*again == *parsed)) std::abort();
  if (engine::FormatRoundTrip(*again) != formatted) std::abort();
  return 0;
}
