// Trimming surfaces no eye can see: a cheaper frame for a rasteriser that pays for every pixel
// it tests, hidden or not.
//
// Scenery is built from overlapping boxes and stacked ground planes: a pillar runs through the
// whole building it decorates, a window band wraps its core, a wide field lies under the town's
// paving. The depth test hides those parts, but a software rasteriser still walks every one of
// their pixels. TrimHidden replaces such items by the parts of them that can show:
// - a face of a box, or a plane, that lies inside an opaque box ("cover") loses that part; a
//   cover holding the eye hides nothing;
// - a plane lying a little below another plane of the same orientation loses the part the upper
//   one hides from the eye, short of a margin that grows with the gap and with how low the eye
//   looks across it (so the edge never opens a slit).
// Only items turned the same way as their cover are trimmed (their faces then line up with it),
// and the parts left keep a little overlap under the cover, so no seam shows. A trimmed box is
// drawn as Plane items, one per remaining piece of its faces: the same surfaces, lit alike (a
// plane's normal is the face's), fogged at their own corners.
// - an item, or a piece, lying whole behind one of the largest boxes in view (occluders.h) goes
//   altogether: a street's near buildings hide most of the town behind them.
// Items out of the view (TrimView) are copied as they are, and so are small ones (a trim would
// cost more than it saves) and those with nothing to hide. Where an item is cut, the faces it
// turns away from the eye go too (the rasteriser culls them anyway).
// Lifetime: `out` is cleared and refilled; keep it to reuse its memory.
#pragma once

#include <span>
#include <vector>

#include "engine/render/detail/frustum.h"
#include "engine/render/render.h"

namespace engine::render::detail {

struct TrimView {
  glm::vec3 eye{0};
  float reach = 0;  // world units from the eye beyond which nothing is drawn
  Frustum frustum = Frustum::Everything();
};

void TrimHidden(std::span<const DrawItem> items, const TrimView& view, std::vector<DrawItem>& out);

}  // namespace engine::render::detail
