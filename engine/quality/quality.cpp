// Quality levels: clamping, the change counter and listener delivery.
#include "engine/quality/quality.h"

#include <algorithm>
#include <cassert>

#include "engine/core/log.h"

namespace engine {

QualitySettings::QualitySettings(std::vector<std::string> levelNames, int startLevel)
    : names(std::move(levelNames)) {
  assert(!names.empty() && "QualitySettings: the list of quality levels must not be empty");
  level = std::clamp(startLevel, 0, LevelCount() - 1);
}

int QualitySettings::FindLevel(std::string_view name) const {
  auto found = std::find(names.begin(), names.end(), name);
  return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

void QualitySettings::SetLevel(int index, bool applyExpensiveChanges) {
  const int clamped = std::clamp(index, 0, LevelCount() - 1);
  if (clamped != index) {
    log::Warning("QUALITY", "level ", index, " is out of range 0..", LevelCount() - 1, "; using ", clamped);
  }
  if (clamped == level) return;
  level = clamped;
  lastApplyExpensive = applyExpensiveChanges;
  ++changes;
  Notify();
}

void QualitySettings::Notify() {
  // A listener that changes the level again gets a fresh round after this one, so every listener
  // sees the levels in the order they were set and nobody is called re-entrantly.
  if (notifying) {
    changedWhileNotifying = true;
    return;
  }
  notifying = true;
  do {
    changedWhileNotifying = false;
    const int current = level;
    const bool expensive = lastApplyExpensive;
    listeners.Notify(current, expensive);
  } while (changedWhileNotifying);
  notifying = false;
}

Subscription QualitySettings::AddListener(Listener listener) {
  assert(listener && "QualitySettings::AddListener: empty listener");
  return listeners.Add(std::move(listener));
}

}  // namespace engine
