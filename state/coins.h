// state/coins: the coin total ("Earning") as every coin writer changes it.
//
// Contract
// - Every write of "Earning" goes through AddCoins or SetCoins, so a sum saturates at 0 and at the
//   top of a 32-bit integer instead of wrapping, and every listener hears the new total at once.
// - Coins reads a stored total below 0 (a hand-edited save) as 0, with one warning, and leaves the
//   stored value alone until the game next writes the total.
// - Listeners run on the main thread, inside the write, in the order they were added. A listener
//   hears while the Subscription ListenToCoins returned lives, and is removed by destroying or
//   resetting it (before whatever it writes to goes away). A Subscription kept in a component
//   that the engine copies starts out listening to nothing in the copy (engine/core/listener_list).
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/listener_list.h"
#include "engine/prefs/prefs.h"

namespace state {

std::int32_t Coins(const engine::prefs::PreferenceStore& prefs);
// The total as read (0 for a stored value below 0) plus `amount` (which may be negative), held to
// 0..INT32_MAX; the new total.
std::int32_t AddCoins(engine::prefs::PreferenceStore& prefs, std::int64_t amount);
// Writes `total` as the coin total; the new total.
std::int32_t SetCoins(engine::prefs::PreferenceStore& prefs, std::int32_t total);

// `onChange` hears every new total while the returned Subscription lives.
engine::Subscription ListenToCoins(std::function<void(std::int32_t total)> onChange);

}  // namespace state
