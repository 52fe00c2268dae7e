#include "engine/render/detail/frame_throttle.h"

#include <cstdint>

namespace engine::render::detail {
namespace {

// A driver that never signals must not hang the game: after this long it runs on (at once where
// only a poll is allowed).
constexpr std::uint64_t kWaitLimitNs = gl::kFenceWaitLimitNs;

}  // namespace

FrameThrottle::~FrameThrottle() {
  for (GLsync fence : fences) {
    if (fence) glDeleteSync(fence);
  }
}

void FrameThrottle::EndFrame() {
  fences[next] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  next = (next + 1) % kFramesInFlight;
  // The oldest mark is the frame kFramesInFlight back; its slot is reused by the next frame.
  GLsync oldest = fences[next];
  if (!oldest) return;
  glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, kWaitLimitNs);
  glDeleteSync(oldest);
  fences[next] = nullptr;
}

}  // namespace engine::render::detail
