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
    GLint ready = 0;
    glGetQueryObjectiv(queries[slot].Get(), GL_QUERY_RESULT_AVAILABLE, &ready);
    if (!ready) continue;
    GLuint64 nanoseconds = 0;
    glGetQueryObjectui64v(queries[slot].Get(), GL_QUERY_RESULT, &nanoseconds);
    lastMs = static_cast<double>(nanoseconds) * 1e-6;
    pending[slot] = false;
  }
  // A slot still pending is dropped rather than waited for.
  glBeginQuery(GL_TIME_ELAPSED, queries[next].Get());
}

void GpuTimer::End() {
  glEndQuery(GL_TIME_ELAPSED);
  pending[next] = true;
  next = (next + 1) % kInFlight;
}

}  // namespace engine::render::detail
