#include "state/run.h"

namespace state {

RunState& Run() {
  static RunState run;
  return run;
}

void BeginRun() {
  // Assigned in place, so every view bound to the run's values stays bound; the old coin
  // listeners' subscriptions read empty from here on.
  Run() = RunState{};
}

bool FirstTimeThisRun(std::string_view what) { return Run().warned.emplace(what).second; }

}  // namespace state
