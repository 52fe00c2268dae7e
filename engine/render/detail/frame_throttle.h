// Keeps the driver at most kFramesInFlight frames behind the game. Some swaps never wait for the
// rasteriser (the EGL surfaces of SDL's offscreen driver): llvmpipe then queues dozens of frames,
// hundreds of megabytes and a second of latency, before it catches up all at once.
#pragma once

#include <array>

#include "engine/platform/gl_api.h"

namespace engine::render::detail {

class FrameThrottle {
 public:
  static constexpr int kFramesInFlight = 2;

  FrameThrottle() = default;
  ~FrameThrottle();
  FrameThrottle(const FrameThrottle&) = delete;
  FrameThrottle& operator=(const FrameThrottle&) = delete;

  // After a frame's last command: marks it, then waits until the frame kFramesInFlight back is done.
  void EndFrame();

 private:
  std::array<GLsync, kFramesInFlight> fences{};
  int next = 0;
};

}  // namespace engine::render::detail
