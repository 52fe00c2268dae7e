#include "state/coins.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "state/progress.h"

namespace state {
namespace {

struct Entry {
  std::uint64_t id;
  std::function<void(std::int32_t)> onChange;
};

// Per process, main thread only, like the cross-scene values.
std::vector<Entry>& Listeners() {
  static std::vector<Entry> listeners;
  return listeners;
}
std::uint64_t nextId = 1;

void Notify(std::int32_t total) {
  // A listener may add or remove listeners: walk a snapshot of the ids.
  std::vector<std::uint64_t> ids;
  for (const Entry& entry : Listeners()) ids.push_back(entry.id);
  for (std::uint64_t id : ids) {
    auto& all = Listeners();
    auto found = std::find_if(all.begin(), all.end(), [id](const Entry& e) { return e.id == id; });
    if (found != all.end() && found->onChange) {
      auto call = found->onChange;  // survives the listener removing itself
      call(total);
    }
  }
}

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
  Notify(total);
  return total;
}

CoinTotalListener::CoinTotalListener(std::function<void(std::int32_t)> onChange) : id(nextId++) {
  Listeners().push_back({id, std::move(onChange)});
}

CoinTotalListener::~CoinTotalListener() {
  if (id == 0) return;
  std::erase_if(Listeners(), [this](const Entry& e) { return e.id == id; });
}

CoinTotalListener::CoinTotalListener(CoinTotalListener&& other) noexcept : id(std::exchange(other.id, 0)) {}

CoinTotalListener& CoinTotalListener::operator=(CoinTotalListener&& other) noexcept {
  if (this != &other) {
    CoinTotalListener dropped(std::move(*this));
    id = std::exchange(other.id, 0);
  }
  return *this;
}

}  // namespace state
