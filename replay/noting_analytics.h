// replay/noting_analytics: an analytics service in front of another that tells a listener each
// event the other took (one it refused by throwing is not told), so a recording and a replay
// see the same events the same way.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/world.h"
#include "engine/sdk/analytics_sdk.h"

namespace replay {

class NotingAnalytics final : public engine::sdk::AnalyticsSdk {
 public:
  NotingAnalytics(engine::sdk::AnalyticsSdk& innerIn, std::function<void(std::string_view)> noteIn)
      : inner(innerIn), note(std::move(noteIn)) {}
  std::shared_ptr<engine::sdk::DependencyTask> CheckAndFixDependenciesAsync() override {
    return inner.CheckAndFixDependenciesAsync();
  }
  std::shared_ptr<engine::sdk::AnalyticsApp> GetDefaultApplication() override {
    return inner.GetDefaultApplication();
  }
  void LogEvent(std::string_view name) override {
    inner.LogEvent(name);
    note(name);
  }

 private:
  engine::sdk::AnalyticsSdk& inner;
  std::function<void(std::string_view)> note;
};

// The frame of a level that something seen now belongs to: inside a frame, that frame; between
// frames, the next one. `startFrameCount` is the world's frame count when the level was built.
inline std::uint32_t LevelFrame(const engine::World& world, std::uint64_t startFrameCount) {
  const std::uint64_t played = world.GetTime().frameCount - startFrameCount;
  return static_cast<std::uint32_t>(world.InFrame() ? played - 1 : played);
}

}  // namespace replay
