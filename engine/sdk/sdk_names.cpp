/*
 * Turns a dependency status into text by using its number as an index, so the table must keep the
 * enum's order.
 */
#include <array>
#include <string>

#include "engine/sdk/analytics_sdk.h"

namespace engine::sdk {

std::string DependencyStatusName(DependencyStatus status) {
  static constexpr std::array<const char*, 8> kNames = {
      "Available",           "UnavailableDisabled",   "UnavailableInvalid",
      "UnavailableMissing",  "UnavailablePermission", "UnavailableUpdaterequired",
      "UnavailableUpdating", "UnavailableOther"};
  const auto code = static_cast<std::int32_t>(status);
  // Values outside 0..7 miss the table: 9 gives "DependencyStatus(9)".
  if (code >= 0 && code < static_cast<std::int32_t>(kNames.size()))
    return kNames[static_cast<std::size_t>(code)];
  return "DependencyStatus(" + std::to_string(code) + ")";
}

}  // namespace engine::sdk
