// state/coins: the coin total ("Earning") as every coin writer changes it.
//
// Contract
// - Every write of "Earning" goes through AddCoins or SetCoins, so a sum saturates at 0 and at the
//   top of a 32-bit integer instead of wrapping, and every listener hears the new total at once.
// - Coins reads a stored total below 0 (a hand-edited save) as 0, with one warning, and leaves the
//   stored value alone until the game next writes the total.
// - Listeners run on the main thread, inside the write, in the order they were added. A listener
//   is removed by destroying its CoinTotalListener (before whatever it writes to goes away).
#pragma once

#include <cstdint>
#include <functional>

#include "engine/prefs/prefs.h"

namespace state {

std::int32_t Coins(const engine::prefs::PreferenceStore& prefs);
// The total as read (0 for a stored value below 0) plus `amount` (which may be negative), held to
// 0..INT32_MAX; the new total.
std::int32_t AddCoins(engine::prefs::PreferenceStore& prefs, std::int64_t amount);
// Writes `total` as the coin total; the new total.
std::int32_t SetCoins(engine::prefs::PreferenceStore& prefs, std::int32_t total);

// Hears every new total while it lives. Not copyable; movable.
class CoinTotalListener {
 public:
  CoinTotalListener() = default;
  explicit CoinTotalListener(std::function<void(std::int32_t total)> onChange);
  ~CoinTotalListener();
  CoinTotalListener(CoinTotalListener&& other) noexcept;
  CoinTotalListener& operator=(CoinTotalListener&& other) noexcept;
  CoinTotalListener(const CoinTotalListener&) = delete;
  CoinTotalListener& operator=(const CoinTotalListener&) = delete;

 private:
  std::uint64_t id = 0;  // 0: listens to nothing
};

// A listener kept in a component the engine may copy: a copy starts out listening to nothing, so
// that it never answers through the original's listener, and listens for itself once enabled.
struct CoinListenerSlot {
  CoinTotalListener listener;
  CoinListenerSlot() = default;
  CoinListenerSlot(const CoinListenerSlot&) {}
  CoinListenerSlot& operator=(const CoinListenerSlot&) { return *this; }
};

}  // namespace state
