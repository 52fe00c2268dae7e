#include "state/store.h"

#include <optional>

#include "engine/core/log.h"
#include "state/run.h"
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
  // Holds a value between ActionBegins and ActionEnds; destroying it there ends the transaction.
  std::optional<engine::prefs::Transaction> open;
};

}  // namespace

void CommitEachActionTogether(engine::World& world, engine::prefs::PreferenceStore& prefs) {
  world.SetActionListener(std::make_unique<ActionsAsTransactions>(prefs));
}

engine::prefs::PreferenceStore& Prefs(const engine::World& world) {
  if (auto* store = StoreOf(world)) return *store;
  // The run's: whatever this run sets without a store is lost with it, as the log says.
  std::unique_ptr<engine::prefs::PreferenceStore>& standIn = Run().standInStore;
  if (!standIn) {
    engine::log::Error("STATE", "the world has no game services; progress of this run is not kept");
    standIn = engine::prefs::MakeMemoryStore();
  }
  return *standIn;
}

}  // namespace state
