#include "engine/render/detail/sky_cells.h"

#include <algorithm>
#include <cmath>

namespace engine::render::detail {
namespace {

// Half a step of 8-bit colour: a corner's colour this close to the clear is the clear's.
constexpr float kSameColour = 0.5f / 255.0f;

// The halo term of the sky's colour (shaders.cpp, SkyColour): sun^8 * 0.12 of the light.
float Halo(glm::vec3 direction, const SkyLook& look) {
  const float sun = std::max(glm::dot(direction, look.toLight), 0.0f);
  const float sun2 = sun * sun;
  const float sun4 = sun2 * sun2;
  return sun4 * sun4 * 0.12f * std::max({look.lightColour.r, look.lightColour.g, look.lightColour.b});
}

}  // namespace

void SkyCells::Plan(const glm::mat4& inverseViewProjection, glm::vec3 eye, const SkyLook& look,
                    int cellsPerSide) {
  below = glm::mix(look.horizon, look.fogColour, look.horizonFog);
  first.clear();
  count.clear();
  const int n = std::max(cellsPerSide, 1);
  // A corner is plain when its view direction looks below the horizon, away from the sun.
  std::vector<char> plain(static_cast<std::size_t>((n + 1) * (n + 1)));
  for (int y = 0; y <= n; ++y)
    for (int x = 0; x <= n; ++x) {
      const glm::vec2 ndc = glm::vec2(x, y) * (2.0f / static_cast<float>(n)) - 1.0f;
      const glm::vec4 far = inverseViewProjection * glm::vec4(ndc, 1, 1);
      const glm::vec3 direction = glm::normalize(glm::vec3(far) / far.w - eye);
      plain[static_cast<std::size_t>(y * (n + 1) + x)] =
          direction.y <= 0 && Halo(direction, look) < kSameColour;
    }
  auto isPlain = [&](int x, int y) { return plain[static_cast<std::size_t>(y * (n + 1) + x)] != 0; };
  for (int cell = 0; cell < n * n; ++cell) {
    const int x = cell % n, y = cell / n;
    const bool skip = isPlain(x, y) && isPlain(x + 1, y) && isPlain(x, y + 1) && isPlain(x + 1, y + 1);
    if (skip) continue;
    if (!first.empty() && first.back() + count.back() == cell) {
      ++count.back();
    } else {
      first.push_back(cell);
      count.push_back(1);
    }
  }
}

int SkyCells::Cells() const {
  int cells = 0;
  for (const int c : count) cells += c;
  return cells;
}

}  // namespace engine::render::detail
