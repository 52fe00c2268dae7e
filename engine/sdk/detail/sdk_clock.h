// engine/sdk/detail/sdk_clock: the local SDKs' own clock and the calls waiting on it.
//
// Contract
// - The clock is the sum of the world's unscaled frame times, advanced once per events stage, so
//   a paused level (time scale 0) does not stop an ad, and a headless run (fixed steps) replays
//   exactly.
// - Post(delay, call): `call` runs in the first RunDue at or after now + delay, never inside Post.
//   Calls run in due order, equal due times in the order they were posted.
// - RunDue runs only calls posted before it began; one posted meanwhile (even with no delay)
//   waits for the next RunDue, so a handler that asks again never loops within a stage.
// - Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine::sdk::detail {

class SdkClock {
 public:
  double Now() const { return now; }
  void Advance(double seconds);
  void Post(double delaySeconds, std::function<void()> call);
  void RunDue();
  std::size_t Pending() const { return waiting.size(); }

 private:
  struct Waiting {
    double due;
    std::uint64_t order;
    std::function<void()> call;
  };
  double now = 0;
  std::uint64_t nextOrder = 0;
  std::vector<Waiting> waiting;
};

}  // namespace engine::sdk::detail
