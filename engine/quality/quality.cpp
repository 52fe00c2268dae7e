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
    std::vector<ListenerId> ids;
    for (const auto& entry : listeners) ids.push_back(entry.first);
    const int current = level;
    const bool expensive = lastApplyExpensive;
    for (ListenerId id : ids) {
      // Looked up again: an earlier listener of this round may have removed it.
      auto found =
          std::find_if(listeners.begin(), listeners.end(), [id](const auto& e) { return e.first == id; });
      if (found == listeners.end()) continue;
      Listener call = found->second;  // a copy: the listener may remove itself
      call(current, expensive);
    }
  } while (changedWhileNotifying);
  notifying = false;
}

QualitySettings::ListenerId QualitySettings::AddListener(Listener listener) {
  assert(listener && "QualitySettings::AddListener: empty listener");
  listeners.emplace_back(nextId, std::move(listener));
  return nextId++;
}

void QualitySettings::RemoveListener(ListenerId id) {
  std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine
