#include "state/coins.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "state/progress.h"
#include "state/run.h"

namespace state {
namespace {

// The run's, like the cross-scene values.
engine::ListenerList<std::int32_t>& Listeners() { return Run().coinListeners; }

}  // namespace

std::int32_t Coins(const engine::prefs::PreferenceStore& prefs) {
  // A hand-edited save can hold a negative total; it reads as no coins and stays as stored.
  return StoredCount(prefs, keys::kEarning, 0, std::numeric_limits<std::int32_t>::max());
}

std::int32_t AddCoins(engine::prefs::PreferenceStore& prefs, std::int64_t amount) {
  constexpr std::int64_t low = 0;
  constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
  const std::int64_t sum = std::clamp(static_cast<std::int64_t>(Coins(prefs)) + amount, low, high);
  return SetCoins(prefs, static_cast<std::int32_t>(sum));
}

std::int32_t SetCoins(engine::prefs::PreferenceStore& prefs, std::int32_t total) {
  prefs.SetInt(keys::kEarning, total);
  Listeners().Notify(total);
  return total;
}

engine::Subscription ListenToCoins(std::function<void(std::int32_t)> onChange) {
  return Listeners().Add(std::move(onChange));
}

}  // namespace state
