#include "engine/render/detail/hidden_surfaces.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/detail/instance_batch.h"
#include "engine/render/detail/occluders.h"

namespace engine::render::detail {
namespace {

// World units a kept piece reaches under its cover, so the seam lies inside the cover.
constexpr float kSeamOverlap = 0.02f;
// A face must lie this deep (world units) inside a box to count as inside it.
constexpr float kInsideDepth = 0.001f;
// A cover nearer the eye than this may hold the camera's near plane: it hides nothing.
constexpr float kEyeClearance = 0.5f;
// Planes farther apart than this (world units) are separate floors, not layers of one ground.
constexpr float kMaxLayerGap = 1.0f;
// Boxes thinner than this (world units, on any side) are details, not covers worth the test.
constexpr float kMinCoverSide = 1.0f;
// Items whose largest face is smaller than this (square world units) are drawn whole: the
// pixels they could save are not worth the test.
constexpr float kMinTrimmedFace = 2.0f;
// Pieces per face at most: a face cut finer costs more vertex work than its pixels save.
constexpr int kMaxPieces = 8;
// The boxes tried as occluders: the largest in view, no smaller than this bounding radius (world
// units). A box that size is never skipped as a speck within any reach a frame draws to.
constexpr int kOccluders = 12;
constexpr float kMinOccluderRadius = 3.0f;
// Two items count as turned alike when each pair of their axes is closer than this.
constexpr float kSameAxis = 1.0f - 1e-5f;

// An item as translation, unit axes and scale (models are translation * rotation * scale).
struct Placed {
  glm::vec3 centre;
  std::array<glm::vec3, 3> axis;
  glm::vec3 scale;
  float radius;
};

struct Cover {
  int item;
  bool box;  // else a plane, hiding what lies a little below it
  Placed placed;
};

// A rectangle on a face, in the item's local units along the face's two axes.
struct Rect {
  float u0, u1, v0, v1;
  bool Empty() const { return u0 >= u1 || v0 >= v1; }
  bool Same(const Rect& o) const { return u0 == o.u0 && u1 == o.u1 && v0 == o.v0 && v1 == o.v1; }
};
constexpr Rect kWhole{-0.5f, 0.5f, -0.5f, 0.5f};

// What is left of a face: at most kMaxPieces rectangles, kept without touching the heap.
struct Pieces {
  std::array<Rect, kMaxPieces> rects;
  int count = 0;
  bool Push(const Rect& r) {
    if (count == kMaxPieces) return false;
    rects[count++] = r;
    return true;
  }
  std::span<const Rect> All() const { return {rects.data(), static_cast<std::size_t>(count)}; }
  bool Whole() const { return count == 1 && rects[0].Same(kWhole); }
};

bool Trimmable(const DrawItem& item) { return item.mesh == MeshId::Box || item.mesh == MeshId::Plane; }

// An item as seen this frame, worked out once and read by every step after.
struct Seen {
  Placed placed;  // centre and radius always; axes and scale only when `turned`
  bool turned;    // a Box or Plane turned and scaled, not mirrored
  bool inFrustum;
};

bool Place(const DrawItem& item, Placed& placed) {
  for (int c = 0; c < 3; ++c) {
    const glm::vec3 column(item.model[c]);
    placed.scale[c] = glm::length(column);
    if (placed.scale[c] <= 1e-6f) return false;
    placed.axis[c] = column / placed.scale[c];
  }
  // A mirrored item turns its faces inside out; leave it alone.
  return glm::dot(glm::cross(placed.axis[0], placed.axis[1]), placed.axis[2]) > 0;
}

bool TurnedAlike(const Placed& a, const Placed& b) {
  for (int c = 0; c < 3; ++c)
    if (glm::dot(a.axis[c], b.axis[c]) < kSameAxis) return false;
  return true;
}

// A world point in `item`'s local units.
glm::vec3 ToLocal(const Placed& item, glm::vec3 world) {
  const glm::vec3 offset = world - item.centre;
  return {glm::dot(offset, item.axis[0]) / item.scale.x, glm::dot(offset, item.axis[1]) / item.scale.y,
          glm::dot(offset, item.axis[2]) / item.scale.z};
}

bool HoldsEye(const Placed& box, glm::vec3 eye) {
  const glm::vec3 offset = eye - box.centre;
  for (int c = 0; c < 3; ++c)
    if (std::abs(glm::dot(offset, box.axis[c])) > 0.5f * box.scale[c] + kEyeClearance) return false;
  return true;
}

// Cuts `cut` out of every piece; false (pieces unchanged) when that would leave too many.
bool Subtract(Pieces& pieces, const Rect& cut) {
  Pieces next;
  for (const Rect& p : pieces.All()) {
    const Rect overlap{std::max(p.u0, cut.u0), std::min(p.u1, cut.u1), std::max(p.v0, cut.v0),
                       std::min(p.v1, cut.v1)};
    if (overlap.Empty()) {
      if (!next.Push(p)) return false;
      continue;
    }
    const Rect around[] = {{p.u0, overlap.u0, p.v0, p.v1},
                           {overlap.u1, p.u1, p.v0, p.v1},
                           {overlap.u0, overlap.u1, p.v0, overlap.v0},
                           {overlap.u0, overlap.u1, overlap.v1, p.v1}};
    for (const Rect& r : around)
      if (!r.Empty() && !next.Push(r)) return false;
  }
  pieces = next;
  return true;
}

// One face of an item: along local axis k, on side s (+1 or -1), at local coordinate p; its
// rectangle spans local axes i and j.
struct Face {
  int k, i, j;
  float s, p;
};

constexpr Face MakeFace(int k, float s, float p) { return {k, (k + 1) % 3, (k + 2) % 3, s, p}; }
constexpr Face kBoxFaces[] = {MakeFace(0, 1, 0.5f),   MakeFace(0, -1, -0.5f), MakeFace(1, 1, 0.5f),
                              MakeFace(1, -1, -0.5f), MakeFace(2, 1, 0.5f),   MakeFace(2, -1, -0.5f)};
constexpr Face kPlaneFace = MakeFace(1, 1, 0);

// A cover near an item, in the item's local units: worked out once for all the item's faces.
struct NearCover {
  bool box;
  glm::vec3 centre;
  glm::vec3 half;  // half its size along the item's axes
};

NearCover InItem(const Placed& item, const Cover& cover) {
  return {cover.box, ToLocal(item, cover.placed.centre), 0.5f * cover.placed.scale / item.scale};
}

// What of `face` (of `item`) the box `cover` holds inside it, short of the seam overlap.
Rect InsideBox(const Placed& item, const Face& face, const NearCover& cover) {
  const glm::vec3 centre = cover.centre;
  const glm::vec3 half = cover.half;
  const glm::vec3 margin = kSeamOverlap / item.scale;
  const int k = face.k, i = face.i, j = face.j;
  // Any depth inside will do (ground a centimetre into a building's footprint is hidden); a face
  // flush with the cover's own is not inside it.
  const float depth = kInsideDepth / item.scale[k];
  if (face.p <= centre[k] - half[k] + depth || face.p >= centre[k] + half[k] - depth) return {0, 0, 0, 0};
  return {centre[i] - half[i] + margin[i], centre[i] + half[i] - margin[i], centre[j] - half[j] + margin[j],
          centre[j] + half[j] - margin[j]};
}

// What of `face` the plane `cover` lying above it hides from the eye (`localEye`, in the item's
// local units).
Rect UnderPlane(const Placed& item, const Face& face, const NearCover& cover, glm::vec3 localEye) {
  const Rect none{0, 0, 0, 0};
  if (face.k != 1 || face.s < 0) return none;  // the cover faces its own +Y, this face must too
  const glm::vec3 centre = cover.centre;
  const int i = face.i, j = face.j;
  const float gap = (centre.y - face.p) * item.scale.y;
  const float eyeHeight = (localEye.y - face.p) * item.scale.y;
  if (gap <= 0 || gap > kMaxLayerGap || eyeHeight <= gap + kEyeClearance) return none;
  const glm::vec3 half = cover.half;
  Rect hidden{centre[i] - half[i], centre[i] + half[i], centre[j] - half[j], centre[j] + half[j]};
  // A ray from the eye to a point of this face crosses the cover's height gap / eyeHeight of
  // the way along: that close to the cover's edge (times the ray's run) it may pass beside it.
  float run = 0;
  for (const float u : {hidden.u0, hidden.u1})
    for (const float v : {hidden.v0, hidden.v1})
      run = std::max(run, std::hypot((u - localEye[i]) * item.scale[i], (v - localEye[j]) * item.scale[j]));
  const float margin = gap * run / eyeHeight + kSeamOverlap;
  hidden.u0 += margin / item.scale[i];
  hidden.u1 -= margin / item.scale[i];
  hidden.v0 += margin / item.scale[j];
  hidden.v1 -= margin / item.scale[j];
  return hidden;
}

// A unit plane laid over `piece` of `face`, in the item's local space.
glm::mat4 PieceInItem(const Face& face, const Rect& piece, const glm::vec3& itemScale) {
  glm::vec3 u(0), n(0), v(0), centre(0);
  u[face.i] = piece.u1 - piece.u0;
  v[face.j] = piece.v1 - piece.v0;
  // Unit length in the world along the normal, so the piece's size is its face's.
  n[face.k] = face.s / itemScale[face.k];
  centre[face.i] = 0.5f * (piece.u0 + piece.u1);
  centre[face.j] = 0.5f * (piece.v0 + piece.v1);
  centre[face.k] = face.p;
  // Keep it a turn, not a mirror, or the plane's one side would face inward.
  if (glm::dot(glm::cross(u, n), v) < 0) v = -v;
  return glm::mat4(glm::vec4(u, 0), glm::vec4(n, 0), glm::vec4(v, 0), glm::vec4(centre, 1));
}

bool InSight(const Seen& seen, const TrimView& view) {
  const Placed& placed = seen.placed;
  const float within = view.reach + placed.radius;
  return seen.inFrustum && glm::dot(placed.centre - view.eye, placed.centre - view.eye) <= within * within;
}

float LargestFace(glm::vec3 s) { return std::max({s.x * s.y, s.y * s.z, s.z * s.x}); }

// The covers in sight, the few large ones apart and the rest in order along X, so an item looks
// only at those a window of X away.
class Covers {
 public:
  void Clear() {
    large.clear();
    small.clear();
  }
  void Add(const Cover& cover) { (cover.placed.radius > kSmallCover ? large : small).push_back(cover); }
  void Sort() {
    std::sort(small.begin(), small.end(),
              [](const Cover& a, const Cover& b) { return a.placed.centre.x < b.placed.centre.x; });
    BallsOf(large, largeBalls);
    BallsOf(small, smallBalls);
  }
  // The boxes among them large enough to hide items whole.
  void Occluding(std::vector<OccluderBox>& out) const {
    out.clear();
    for (const std::vector<Cover>* list : {&large, &small})
      for (const Cover& cover : *list)
        if (cover.box && cover.placed.radius >= kMinOccluderRadius)
          out.push_back({cover.placed.centre, cover.placed.axis, 0.5f * cover.placed.scale, cover.item});
  }
  // The covers that may hide part of item `n`: near it and turned alike.
  void Near(int n, const Placed& item, std::vector<NearCover>& out) const {
    // The bounds are scanned packed, apart from the rest of each cover, as most covers are not near.
    const auto take = [&](const std::vector<Cover>& covers, const std::vector<glm::vec4>& balls,
                          std::size_t c) {
      if (Overlap(balls[c], item) && covers[c].item != n && TurnedAlike(covers[c].placed, item))
        out.push_back(InItem(item, covers[c]));
    };
    for (std::size_t c = 0; c < large.size(); ++c) take(large, largeBalls, c);
    const float from = item.centre.x - item.radius - kSmallCover;
    const float to = item.centre.x + item.radius + kSmallCover;
    const auto first = std::lower_bound(smallBalls.begin(), smallBalls.end(), from,
                                        [](const glm::vec4& ball, float x) { return ball.x < x; });
    for (auto c = static_cast<std::size_t>(first - smallBalls.begin());
         c < small.size() && smallBalls[c].x <= to; ++c)
      take(small, smallBalls, c);
  }

 private:
  static constexpr float kSmallCover = 32;  // bounding radius, world units
  // Centre and bounding radius of a cover.
  static bool Overlap(const glm::vec4& ball, const Placed& item) {
    const float reach = ball.w + item.radius;
    const glm::vec3 apart = glm::vec3(ball) - item.centre;
    return glm::dot(apart, apart) < reach * reach;
  }
  static void BallsOf(const std::vector<Cover>& covers, std::vector<glm::vec4>& balls) {
    balls.clear();
    for (const Cover& cover : covers) balls.emplace_back(cover.placed.centre, cover.placed.radius);
  }
  std::vector<Cover> large, small;
  std::vector<glm::vec4> largeBalls, smallBalls;  // in the order of `large` and `small`
};

void SeeItems(std::span<const DrawItem> items, const TrimView& view, std::vector<Seen>& seen) {
  seen.resize(items.size());
  for (std::size_t n = 0; n < items.size(); ++n) {
    const DrawItem& item = items[n];
    Seen& s = seen[n];
    s.placed.centre = glm::vec3(item.model[3]);
    s.placed.radius = BoundingRadius(item);
    s.turned = Trimmable(item) && Place(item, s.placed);
    s.inFrustum = view.frustum.Touches(s.placed.centre, s.placed.radius);
  }
}

void FindCovers(std::span<const DrawItem> items, std::span<const Seen> seen, const TrimView& view,
                Covers& covers) {
  covers.Clear();
  const glm::vec3 eye = view.eye;
  for (int n = 0; n < static_cast<int>(items.size()); ++n) {
    if (!seen[n].turned || !InSight(seen[n], view)) continue;
    const Placed& placed = seen[n].placed;
    const bool box = items[n].mesh == MeshId::Box;
    const glm::vec3 s = placed.scale;
    if (box && (std::min({s.x, s.y, s.z}) < kMinCoverSide || HoldsEye(placed, eye))) continue;
    if (!box && std::min(s.x, s.z) < kMinCoverSide) continue;
    covers.Add({n, box, placed});
  }
  covers.Sort();
}

// The corners of a box, or the four of a plane, in the world.
std::span<const glm::vec3> CornersOf(const glm::mat4& model, bool box, std::array<glm::vec3, 8>& out) {
  const int count = box ? 8 : 4;
  for (int c = 0; c < count; ++c) {
    const glm::vec3 local((c & 1) ? 0.5f : -0.5f, box ? ((c & 4) ? 0.5f : -0.5f) : 0.0f,
                          (c & 2) ? 0.5f : -0.5f);
    out[c] = glm::vec3(model * glm::vec4(local, 1));
  }
  return {out.data(), static_cast<std::size_t>(count)};
}

// Out of sight, an item is culled anyway: only those in sight are worth the test.
bool HiddenWhole(const DrawItem& item, const Seen& seen, int n, const Occluders& occluders) {
  if (!seen.inFrustum) return false;
  std::array<glm::vec3, 8> corners;
  if (Trimmable(item)) return occluders.Hide(CornersOf(item.model, item.mesh == MeshId::Box, corners), n);
  return occluders.HideBall(seen.placed.centre, seen.placed.radius, n);
}

// What one frame's trim works with, kept from frame to frame so a frame allocates nothing new.
struct Scratch {
  std::vector<Seen> seen;
  Covers covers;
  std::vector<OccluderBox> boxes;
  Occluders occluders;
  std::vector<NearCover> near;
};

}  // namespace

void TrimHidden(std::span<const DrawItem> items, const TrimView& view, std::vector<DrawItem>& out) {
  out.clear();
  // One per thread: the renderer trims on one thread, a test may on another.
  thread_local Scratch scratch;
  std::vector<Seen>& seen = scratch.seen;
  SeeItems(items, view, seen);
  Covers& covers = scratch.covers;
  FindCovers(items, seen, view, covers);
  covers.Occluding(scratch.boxes);
  Occluders& occluders = scratch.occluders;
  occluders.Build(scratch.boxes, view.eye, kOccluders);
  std::vector<NearCover>& near = scratch.near;
  std::array<Pieces, 6> pieces;
  std::array<glm::vec3, 8> corners;
  for (int n = 0; n < static_cast<int>(items.size()); ++n) {
    const DrawItem& item = items[n];
    if (HiddenWhole(item, seen[n], n, occluders)) continue;
    const Placed* placed = seen[n].turned ? &seen[n].placed : nullptr;
    if (!placed || LargestFace(placed->scale) < kMinTrimmedFace || !InSight(seen[n], view)) {
      out.push_back(item);
      continue;
    }
    near.clear();
    covers.Near(n, *placed, near);
    if (near.empty()) {
      out.push_back(item);
      continue;
    }
    const bool box = item.mesh == MeshId::Box;
    const std::span<const Face> faces =
        box ? std::span<const Face>(kBoxFaces) : std::span<const Face>(&kPlaneFace, 1);
    const glm::vec3 localEye = ToLocal(*placed, view.eye);
    bool trimmed = false;
    for (std::size_t f = 0; f < faces.size(); ++f) {
      const Face& face = faces[f];
      // A face turned away from the eye is culled when drawn: were the item cut, it would go.
      if ((localEye[face.k] - face.p) * face.s <= 0) {
        pieces[f].count = 0;
        continue;
      }
      pieces[f] = Pieces{{kWhole}, 1};
      for (const NearCover& cover : near) {
        const Rect hidden =
            cover.box ? InsideBox(*placed, face, cover) : UnderPlane(*placed, face, cover, localEye);
        if (!hidden.Empty()) Subtract(pieces[f], hidden);
        if (pieces[f].count == 0) break;
      }
      trimmed = trimmed || !pieces[f].Whole();
    }
    if (!trimmed) {
      out.push_back(item);
      continue;
    }
    for (std::size_t f = 0; f < faces.size(); ++f)
      for (const Rect& piece : pieces[f].All()) {
        const glm::mat4 model = item.model * PieceInItem(faces[f], piece, placed->scale);
        if (!occluders.Hide(CornersOf(model, false, corners), n))
          out.push_back({model, item.colour, MeshId::Plane, item.castsShadow});
      }
  }
}

}  // namespace engine::render::detail
