// GPU time of the frame, from timer queries read a few frames late so that reading never waits.
#pragma once

#include <array>

#include "engine/render/detail/gl_program.h"

namespace engine::render::detail {

class GpuTimer {
 public:
  GpuTimer();
  void Begin();
  void End();
  // Milliseconds of the newest finished frame; negative until one has finished.
  double LastMs() const { return lastMs; }

 private:
  static constexpr int kInFlight = 3;
  std::array<Query, kInFlight> queries;
  std::array<bool, kInFlight> pending{};
  int next = 0;
  double lastMs = -1;
};

}  // namespace engine::render::detail
