#include "state/store.h"

#include <optional>

#include "engine/core/log.h"
#include "state/services.h"

namespace state {
namespace {

class ActionsAsTransactions final : public engine::World::ActionListener {
 public:
  explicit ActionsAsTransactions(engine::prefs::PreferenceStore& prefsIn) : prefs(prefsIn) {}
  void ActionBegins() override { open.emplace(prefs); }
  void ActionEnds() override { open.reset(); }

 private:
  engine::prefs::PreferenceStore& prefs;
  std::optional<engine::prefs::Transaction> open;
};

}  // namespace

void CommitEachActionTogether(engine::World& world, engine::prefs::PreferenceStore& prefs) {
  world.SetActionListener(std::make_unique<ActionsAsTransactions>(prefs));
}

engine::prefs::PreferenceStore& Prefs(const engine::World& world) {
  if (auto* store = StoreOf(world)) return *store;
  // Per process: whatever this run sets without a store is lost with it, as the log says.
  static const auto fallback = [] {
    engine::log::Error("STATE", "the world has no game services; progress of this run is not kept");
    return engine::prefs::MakeMemoryStore();
  }();
  return *fallback;
}

}  // namespace state
