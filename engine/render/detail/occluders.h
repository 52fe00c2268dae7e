// Occluders: the largest boxes in view, and what they hide whole.
//
// A box the eye stands outside of hides every point whose line of sight passes through it: the
// points on the inner side of the faces the box turns to the eye and of the planes through the
// eye and the edges of its outline. That region is convex, so an item whose corners (or bounding
// sphere) all lie in it is hidden whole, and a software rasteriser would walk every one of its
// pixels only to fail the depth test. What a box hides it hides from anything behind it too, so
// an item hidden behind a box that is itself hidden stays hidden.
// The caller vouches that each box is drawn opaque in the frame, with the eye outside it by more
// than the near plane; a box whose faces are cut where they lie inside other boxes still hides
// all it did (the line of sight meets the outer surface of their union first).
// Lifetime: per frame; Build refills it.
#pragma once

#include <array>
#include <glm/glm.hpp>
#include <optional>
#include <span>
#include <vector>

namespace engine::render::detail {

struct OccluderBox {
  glm::vec3 centre;
  std::array<glm::vec3, 3> axis;  // unit, right-handed
  glm::vec3 halfSize;
  int item;  // the caller's index of the box, never hidden by itself
};

class Occluders {
 public:
  // Keeps at most `most` of `boxes`, those that fill the most of the view from `eye`.
  void Build(std::span<const OccluderBox> boxes, glm::vec3 eye, int most);
  // Whether all of `corners` (world points) lie behind one box other than item `item`.
  bool Hide(std::span<const glm::vec3> corners, int item) const;
  // The same for the ball of `radius` about `centre`.
  bool HideBall(glm::vec3 centre, float radius, int item) const;

 private:
  struct Shadow {
    std::array<glm::vec4, 9> planes;  // unit normal pointing inward, offset: inside when >= 0
    int count = 0;
    int item = -1;
    float nearest = 0;  // from the eye to the box's bounding sphere
  };
  static std::optional<Shadow> ShadowOf(const OccluderBox& box, glm::vec3 eye);
  bool MayHide(const Shadow& shadow, glm::vec3 centre, float radius, int item) const;

  struct Ranked {
    float share;  // bounding radius over distance: how much of the view the box fills
    const OccluderBox* box;
  };

  glm::vec3 eye{0};
  std::vector<Shadow> shadows;
  std::vector<Ranked> ranked;  // Build's work list, kept for its memory
};

}  // namespace engine::render::detail
