#include "engine/sdk/detail/sdk_clock.h"

#include <algorithm>
#include <cmath>

namespace engine::sdk::detail {
namespace {

// The clock is a sum of float frame times; a 5 s wait at 1/60 s must not miss its frame by rounding.
constexpr double kTolerance = 1e-6;

}  // namespace

void SdkClock::Advance(double seconds) {
  if (std::isfinite(seconds) && seconds > 0) now += seconds;
}

void SdkClock::Post(double delaySeconds, std::function<void()> call) {
  if (!std::isfinite(delaySeconds) || delaySeconds < 0) delaySeconds = 0;
  waiting.push_back({now + delaySeconds, nextOrder++, std::move(call)});
}

void SdkClock::RunDue() {
  const std::uint64_t postedBefore = nextOrder;
  std::vector<Waiting> due;
  std::erase_if(waiting, [&](Waiting& entry) {
    if (entry.due > now + kTolerance || entry.order >= postedBefore) return false;
    due.push_back(std::move(entry));
    return true;
  });
  std::sort(due.begin(), due.end(), [](const Waiting& a, const Waiting& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (Waiting& entry : due) entry.call();
}

}  // namespace engine::sdk::detail
