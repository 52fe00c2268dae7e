// engine/quality: the project's list of graphics quality levels and the level in use.
//
// Contract
// - Levels are named, lowest first; index 0 is the cheapest. The default list is
//   {"Low", "Medium", "High"}; a list has at least one level (an empty list is a programmer error).
// - The level starts at the index given to the constructor (Medium by default), clamped.
// - SetLevel applies at once: the change counter rises and every listener is called, in the order
//   they were added, before SetLevel returns. An index out of range is clamped (one warning).
//   Setting the level in use again changes nothing and calls nobody.
// - applyExpensiveChanges says whether costly work (anti-aliasing, render targets) may be redone
//   now; listeners receive it, and LastApplyExpensive remembers the last one.
// - A listener hears while the Subscription AddListener returned lives (engine/core/listener_list).
//   Listeners may add or remove listeners and may call SetLevel: a listener removed during a
//   round is not called after its removal, one added is called from the next change on, and a
//   nested change starts a new round (with the newest level) once the current round is over.
// - Lifetime: per run; the app owns it and provides it as a world service
//   (world.GetServices().quality = &quality). What the player chose is stored elsewhere.
// - Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/listener_list.h"

namespace engine {

class QualitySettings {
 public:
  using Listener = std::function<void(int level, bool applyExpensiveChanges)>;

  explicit QualitySettings(std::vector<std::string> names = {"Low", "Medium", "High"}, int startLevel = 1);

  const std::vector<std::string>& Names() const { return names; }
  int LevelCount() const { return static_cast<int>(names.size()); }
  int GetLevel() const { return level; }
  const std::string& LevelName() const { return names[static_cast<std::size_t>(level)]; }
  // Index of the level with this name, or -1.
  int FindLevel(std::string_view name) const;

  void SetLevel(int index, bool applyExpensiveChanges = true);
  bool LastApplyExpensive() const { return lastApplyExpensive; }
  // Rises by one on every change of level: a poller compares it with the value it last saw.
  std::uint64_t ChangeCount() const { return changes; }

  Subscription AddListener(Listener listener);

 private:
  void Notify();

  std::vector<std::string> names;
  int level = 0;
  bool lastApplyExpensive = true;
  std::uint64_t changes = 0;
  ListenerList<int, bool> listeners;
  bool notifying = false;
  bool changedWhileNotifying = false;
};

}  // namespace engine
