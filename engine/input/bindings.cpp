// Bindings: the action table, refused conflicts, and the bindings kept in the settings file.
#include "engine/input/bindings.h"

#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/settings/settings.h"

namespace engine {
namespace {

enum Place : unsigned { kPlay = 1, kMenus = 2 };

struct ActionInfo {
  std::string_view button;
  unsigned places;
  ActionBinding defaults;
};
// In the order of Action.
constexpr ActionInfo kActions[] = {
    {"MoveLeft", kPlay | kMenus, {{Key::A, Key::Left}, PadButton::DpadLeft}},
    {"MoveRight", kPlay | kMenus, {{Key::D, Key::Right}, PadButton::DpadRight}},
    {"MoveForward", kPlay | kMenus, {{Key::W, Key::Up}, PadButton::DpadUp}},
    {"MoveBack", kPlay | kMenus, {{Key::S, Key::Down}, PadButton::DpadDown}},
    {"Attack", kPlay, {{Key::Space, Key::Unknown}, PadButton::A}},
    {"Pause", kPlay, {{Key::Escape, Key::Unknown}, PadButton::Start}},
    {"Back", kMenus, {{Key::Escape, Key::Unknown}, PadButton::B}},
    {"Submit", kMenus, {{Key::Return, Key::Unknown}, PadButton::A}},
};
// Only the row counts are checked here. Both tables are indexed by the action's value, so a new
// action needs its row at the same position in each.
static_assert(std::size(kActions) == kActionCount && std::size(kBindingKeys) == kActionCount,
              "Bindings: one row per action in each table");

constexpr std::string_view kPadNames[] = {
    "A",       "B",          "X",          "Y",        "BACK",       "GUIDE",      "START",      "L STICK",
    "R STICK", "L SHOULDER", "R SHOULDER", "D-PAD UP", "D-PAD DOWN", "D-PAD LEFT", "D-PAD RIGHT"};
static_assert(std::size(kPadNames) == static_cast<std::size_t>(PadButton::Count));

// No range check: `action` must be below Action::Count, or the read runs past the table.
const ActionInfo& Info(Action action) { return kActions[static_cast<std::size_t>(action)]; }
// Attack is 1 and Submit is 2, so 1 & 2 = 0 and both may use pad A; a move is 3 and so shares a
// place with every action.
bool ShareAPlace(Action a, Action b) { return (Info(a).places & Info(b).places) != 0; }

constexpr Action ActionAt(std::size_t index) { return static_cast<Action>(index); }

}  // namespace

std::string_view PadButtonName(PadButton button) {
  const auto index = static_cast<std::size_t>(button);
  return index < std::size(kPadNames) ? kPadNames[index] : std::string_view("?");
}

std::string_view ActionButtonName(Action action) {
  const auto index = static_cast<std::size_t>(action);
  return index < kActionCount ? kActions[index].button : std::string_view();
}

Bindings Bindings::Defaults() {
  Bindings bindings;
  for (std::size_t i = 0; i < kActionCount; ++i) bindings.actions[i] = kActions[i].defaults;
  return bindings;
}

std::optional<Action> Bindings::KeyHolder(Action action, std::size_t slot, Key key) const {
  // Several slots may be empty at once; without this, two actions with no alternate key would
  // count as sharing one.
  if (key == Key::Unknown) return std::nullopt;
  for (std::size_t i = 0; i < kActionCount; ++i) {
    const Action other = ActionAt(i);
    if (!ShareAPlace(action, other)) continue;
    for (std::size_t s = 0; s < kKeysPerAction; ++s) {
      // Only the slot being changed is skipped. Binding A to the second slot of MoveLeft, whose
      // first slot has A, returns MoveLeft itself, while binding a slot's present key again is not
      // stopped by that slot.
      if ((other != action || s != slot) && actions[i].keys[s] == key) return other;
    }
  }
  return std::nullopt;
}

std::optional<Action> Bindings::PadHolder(Action action, PadButton button) const {
  for (std::size_t i = 0; i < kActionCount; ++i) {
    const Action other = ActionAt(i);
    if (other != action && ShareAPlace(action, other) && actions[i].pad == button) return other;
  }
  return std::nullopt;
}

BindResult Bindings::BindKey(Action action, std::size_t slot, Key key) {
  // The slot is tested first because it indexes `keys` below. An empty key passes for the second
  // slot: KeyHolder finds no holder for it and the slot is cleared.
  if (slot >= kKeysPerAction || KeyIsReserved(key) || (key == Key::Unknown && slot == 0))
    return {BindResult::Kind::Reserved};
  if (const std::optional<Action> holder = KeyHolder(action, slot, key))
    return {BindResult::Kind::Taken, *holder};
  actions[Index(action)].keys[slot] = key;
  return {};
}

BindResult Bindings::BindPad(Action action, PadButton button) {
  if (button >= PadButton::Count) return {BindResult::Kind::Reserved};
  if (const std::optional<Action> holder = PadHolder(action, button))
    return {BindResult::Kind::Taken, *holder};
  actions[Index(action)].pad = button;
  return {};
}

// Also false for an empty first slot or a reserved key, which BindKey refuses but a loaded set
// could hold.
bool Bindings::Consistent() const {
  for (std::size_t i = 0; i < kActionCount; ++i) {
    const Action action = ActionAt(i);
    if (actions[i].keys[0] == Key::Unknown || PadHolder(action, actions[i].pad)) return false;
    for (std::size_t s = 0; s < kKeysPerAction; ++s) {
      if (KeyIsReserved(actions[i].keys[s]) || KeyHolder(action, s, actions[i].keys[s])) return false;
    }
  }
  return true;
}

// ---- The settings file

namespace {

// The stored key of a slot, if it is one the game reads; an unknown number is reported.
std::optional<Key> StoredKey(const EngineSettings& settings, const SettingKey& setting, int fallback) {
  const int code = settings.Get(setting, fallback);
  // 0 is what StoreBindings writes for an empty slot, so it is taken before KeyFromCode and raises
  // no warning. In a first slot it makes Consistent fail later.
  if (code == 0) return Key::Unknown;
  const std::optional<Key> key = KeyFromCode(code);
  if (!key || KeyIsReserved(*key)) {
    log::Warning("INPUT", "stored ", setting.name, "=", code,
                 " is no key the game can bind; the default kept");
    return std::nullopt;
  }
  return key;
}

}  // namespace

Bindings LoadBindings(const EngineSettings& settings) {
  const Bindings defaults = Bindings::Defaults();
  Bindings stored = defaults;
  for (std::size_t i = 0; i < kActionCount; ++i) {
    ActionBinding& binding = stored.actions[i];
    const SettingKey* slots[] = {&kBindingKeys[i].key, &kBindingKeys[i].alternate};
    for (std::size_t s = 0; s < kKeysPerAction; ++s) {
      // A rejected value leaves the default in its slot, and that default can collide: if Attack's
      // number is bad it keeps Space, and a Pause stored as Space then fails the check below.
      if (const auto key = StoredKey(settings, *slots[s], static_cast<int>(binding.keys[s])))
        binding.keys[s] = *key;
    }
    binding.pad = static_cast<PadButton>(settings.Get(kBindingKeys[i].pad, static_cast<int>(binding.pad)));
  }
  // Checked after all slots are read, not one by one: with MoveLeft stored as D and MoveRight as
  // A, the first would clash with MoveRight's default D although the finished set has no conflict.
  if (stored.Consistent()) return stored;
  log::Warning("INPUT", "the stored bindings give one key or pad button two actions; the defaults are used");
  return defaults;
}

// Three values per action, 24 for the eight actions, go into one Set call whose result is
// returned. The set is not checked here; LoadBindings drops an inconsistent one whole.
bool StoreBindings(EngineSettings& settings, const Bindings& bindings) {
  std::vector<std::pair<SettingKey, int>> changes;
  for (std::size_t i = 0; i < kActionCount; ++i) {
    const ActionBinding& binding = bindings.Of(ActionAt(i));
    changes.emplace_back(kBindingKeys[i].key, static_cast<int>(binding.keys[0]));
    changes.emplace_back(kBindingKeys[i].alternate, static_cast<int>(binding.keys[1]));
    changes.emplace_back(kBindingKeys[i].pad, static_cast<int>(binding.pad));
  }
  return settings.Set(changes);
}

}  // namespace engine
