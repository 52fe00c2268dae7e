// Sky cover: how many viewport rows, from the bottom up, opaque planes (the ground) fill from edge
// to edge.
//
// The sky is drawn after the geometry, at the far plane, and only shows where nothing stands; but
// on a software rasteriser its depth test costs every pixel it spans, shown or not. The renderer
// keeps the sky off the rows this finds covered, which changes no pixel: the sky fails the depth
// test on all of them.
//
// A band of rows counts as covered when one plane's rectangle holds the four points where the rays
// through the band's corners meet it: the view maps the band onto a convex patch of the plane, so
// every pixel of the band then lands inside the rectangle. Those points must also lie beyond the
// near plane and short of the far plane, and the eye on the side the plane faces (its back is
// culled). Planes are unit planes (MeshId::Plane) placed by their model matrices.
#pragma once

#include <glm/glm.hpp>
#include <span>

namespace engine::render::detail {

// Rows per band tested.
inline constexpr int kSkyCoverBand = 8;

// The rows of a `width` x `height` viewport, counted from its bottom, that the planes cover (a
// multiple of kSkyCoverBand, or `height`). `eye`: the camera position; `viewProjection`: world to
// clip space of that viewport.
int RowsCoveredFromBottom(std::span<const glm::mat4> planes, const glm::mat4& viewProjection, glm::vec3 eye,
                          int height);

}  // namespace engine::render::detail
