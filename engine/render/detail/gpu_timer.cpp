#include "engine/render/detail/gpu_timer.h"

namespace engine::render::detail {

GpuTimer::GpuTimer() {
  for (Query& query : queries) query = MakeQuery();
}

void GpuTimer::Begin() {
  // Collect every finished query first; the slot about to be reused is the oldest one.
  for (int i = 0; i < kInFlight; ++i) {
    const int slot = (next + i) % kInFlight;
    if (!pending[slot]) continue;
    GLuint ready = 0;
    glGetQueryObjectuiv(queries[slot].Get(), GL_QUERY_RESULT_AVAILABLE, &ready);
    if (!ready) continue;
    lastMs = static_cast<double>(gl::TimerNanoseconds(queries[slot].Get())) * 1e-6;
    pending[slot] = false;
  }
  // A slot still pending is dropped rather than waited for.
  gl::BeginTimer(queries[next].Get());
}

void GpuTimer::End() {
  gl::EndTimer();
  // Without timer queries nothing is pending, and the time stays unknown.
  pending[next] = gl::kHasTimerQueries;
  next = (next + 1) % kInFlight;
}

}  // namespace engine::render::detail
