#include "engine/physics/detail/capsule_contacts.h"

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <new>

namespace engine::physics_detail {
namespace {

// Compared with plain lengths in some places and with squared lengths in others: as a squared
// length it stands for a distance of 0.001.
constexpr btScalar kTiny = 1e-6f;
// 24 halvings narrow the range 0..1 to about 6e-8, roughly what a float can resolve near 1.
constexpr int kBisections = 24;

// A generator's points as a fresh persistent manifold would take them and refresh them (Bullet's
// btManifoldResult::addContactPoint, btPersistentManifold::getCacheEntry, replaceContactPoint,
// addManifoldPoint and refreshContactPoints, in the same arithmetic), kept only as long as it takes
// to tell whether one of them ends up touching (at a distance <= 0).
class TouchResult final : public btManifoldResult {
 public:
  // `a`: body0 or body1, the one that is the manifold's body 0 (A), whichever side the dispatcher
  // put it; `breaking`: the manifold's contact breaking threshold.
  TouchResult(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
              const btCollisionObjectWrapper* a, btScalar breaking)
      : btManifoldResult(body0, body1), threshold(breaking), onA(a), onB(a == body0 ? body1 : body0) {}

  void addContactPoint(const btVector3& normalOnBInWorld, const btVector3& pointInWorld,
                       btScalar depth) override {
    if (depth > threshold) return;
    const btVector3 pointA = pointInWorld + normalOnBInWorld * depth;
    const Point point{TransformA().invXform(pointA), TransformB().invXform(pointInWorld), normalOnBInWorld};
    btScalar nearest = threshold * threshold;
    int index = -1;
    for (int i = 0; i < count; ++i) {
      const btVector3 diffA = points[i].localA - point.localA;
      const btScalar distance2 = diffA.dot(diffA);
      if (distance2 < nearest) {
        nearest = distance2;
        index = i;
      }
    }
    // The generators add at most three points a call, and a quiet pair's manifold starts each
    // frame empty, so the four places of a manifold are never all taken.
    assert(index >= 0 || count < kPlaces);
    if (index < 0) index = count < kPlaces ? count++ : kPlaces - 1;
    points[index] = point;
  }

  // After the refresh: whether a point is kept at a distance <= 0.
  bool Touching() const {
    for (int i = 0; i < count; ++i) {
      const Point& point = points[i];
      const btVector3 positionA = TransformA()(point.localA);
      const btVector3 positionB = TransformB()(point.localB);
      const btScalar distance = (positionA - positionB).dot(point.normal);
      if (distance > 0) continue;  // also past the breaking distance, which is positive
      const btVector3 projected = positionA - point.normal * distance;
      const btVector3 drift = positionB - projected;
      if (drift.dot(drift) <= threshold * threshold) return true;
    }
    return false;
  }

  int Index0() const { return onA == m_body0Wrap ? m_index0 : m_index1; }
  int Index1() const { return onA == m_body0Wrap ? m_index1 : m_index0; }

 private:
  static constexpr int kPlaces = 4;  // a manifold's
  struct Point {
    btVector3 localA, localB, normal;
  };
  const btTransform& TransformA() const { return onA->getCollisionObject()->getWorldTransform(); }
  const btTransform& TransformB() const { return onB->getCollisionObject()->getWorldTransform(); }

  btScalar threshold;
  const btCollisionObjectWrapper* onA;
  const btCollisionObjectWrapper* onB;
  Point points[kPlaces];
  int count = 0;
};

// A trigger and a static or kinematic object, each a whole object (not a part of a compound, whose
// points would name the part and take its pose).
bool Quiet(const btCollisionObjectWrapper& wrapper0, const btCollisionObjectWrapper& wrapper1) {
  const btCollisionObject& a = *wrapper0.getCollisionObject();
  const btCollisionObject& b = *wrapper1.getCollisionObject();
  return (!a.hasContactResponse() || !b.hasContactResponse()) && a.isStaticOrKinematicObject() &&
         b.isStaticOrKinematicObject() && wrapper0.getCollisionShape() == a.getCollisionShape() &&
         wrapper1.getCollisionShape() == b.getCollisionShape();
}

// One pair of shape types; `capsule` is always the first, whatever order Bullet met them in.
class PairAlgorithm final : public btActivatingCollisionAlgorithm {
 public:
  PairAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                const btCollisionObjectWrapper* body1, const CapsuleContacts::CreateFunc& kind)
      : btActivatingCollisionAlgorithm(info, body0, body1),
        manifold(info.m_manifold),
        swapped(kind.m_swapped),
        func(kind) {
    const btCollisionObject* first = (swapped ? body1 : body0)->getCollisionObject();
    const btCollisionObject* second = (swapped ? body0 : body1)->getCollisionObject();
    if (!manifold && m_dispatcher->needsCollision(first, second)) {
      manifold = m_dispatcher->getNewManifold(first, second);
      ownsManifold = true;
      threshold = manifold->getContactBreakingThreshold();
    }
  }
  ~PairAlgorithm() override {
    if (ownsManifold && manifold) m_dispatcher->releaseManifold(manifold);
  }

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo&, btManifoldResult* result) override {
    if (!manifold) return;
    const btCollisionObjectWrapper& capsule = *(swapped ? body1 : body0);
    const btCollisionObjectWrapper& other = *(swapped ? body0 : body1);
    // The manifold itself is not read while it has never been filled: on a crowded level it is one
    // more object per pair out of the cache. Its body 0 is the capsule's object (made so above).
    if (ownsManifold && func.owner->SingleStep() && Quiet(*body0, *body1) &&
        (!manifoldFilled || manifold->getNumContacts() == 0)) {
      TouchResult touch(body0, body1, &capsule, threshold);
      func.generate(capsule, other, threshold, touch);
      if (touch.Touching())
        func.owner->Touches().push_back(
            {capsule.getCollisionObject(), other.getCollisionObject(), touch.Index0(), touch.Index1()});
      return;
    }
    manifoldFilled = true;
    result->setPersistentManifold(manifold);
    func.generate(capsule, other, manifold->getContactBreakingThreshold(), *result);
    if (ownsManifold && manifold->getNumContacts()) result->refreshContactPoints();
  }
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (manifold && ownsManifold) manifolds.push_back(manifold);
  }

 private:
  btPersistentManifold* manifold;
  btScalar threshold = 0;  // the owned manifold's contact breaking threshold
  bool ownsManifold = false;
  bool manifoldFilled = false;  // points went into the manifold once
  bool swapped;
  const CapsuleContacts::CreateFunc& func;  // its generator and the owner of the quiet touches
};

// The dispatcher's pool cells hold the largest built-in algorithm, the convex-convex one at least
// (btDefaultCollisionConfiguration); ours must fit in one. (The sphere-box algorithm, the size
// of ours with 64-bit pointers, is smaller than ours with 32-bit ones.)
static_assert(sizeof(PairAlgorithm) <= sizeof(btConvexConvexAlgorithm));

// Held in world space by SegmentOf and in the box's space by CapsuleBox. The radius is the same in
// both, as the transform only rotates and moves.
struct Segment {
  btVector3 a, b;  // the capsule's axis ends (cap centres)
  btScalar radius;
};

Segment SegmentOf(const btCollisionObjectWrapper& wrapper) {
  const auto& shape = *static_cast<const btCapsuleShape*>(wrapper.getCollisionShape());
  btVector3 half(0, 0, 0);
  // Bullet's half height covers the straight part only: a capsule 2 high with radius 0.5 has its
  // ends at +0.5 and -0.5 on the up axis.
  half[shape.getUpAxis()] = shape.getHalfHeight();
  const btTransform& pose = wrapper.getWorldTransform();
  return {pose * half, pose * -half, shape.getRadius()};
}

// The point on [a, b] nearest to p.
btVector3 NearestOnSegment(const btVector3& a, const btVector3& b, const btVector3& p) {
  const btVector3 d = b - a;
  const btScalar length2 = d.length2();
  // A capsule with no straight part has a zero-length axis; t = 0 then avoids dividing by zero and
  // returns a.
  const btScalar t =
      length2 > kTiny ? std::clamp((p - a).dot(d) / length2, btScalar(0), btScalar(1)) : btScalar(0);
  return a + d * t;
}

// A point inside the box comes back unchanged, which is how CapsuleBox detects that the segment
// reaches in.
btVector3 Clamp(const btVector3& p, const btVector3& half) {
  return {std::clamp(p.x(), -half.x(), half.x()), std::clamp(p.y(), -half.y(), half.y()),
          std::clamp(p.z(), -half.z(), half.z())};
}

// The parameter t of a + t (b - a) nearest to the box [-half, half]. The squared distance is
// convex and smooth in t, so its derivative is monotone and bisection finds its zero.
btScalar NearestToBox(const btVector3& a, const btVector3& b, const btVector3& half) {
  const btVector3 d = b - a;
  // Half the derivative of the squared distance; only its sign is used. It is 0 wherever the
  // segment runs inside the box.
  auto slope = [&](btScalar t) {
    const btVector3 p = a + d * t;
    return (p - Clamp(p, half)).dot(d);
  };
  // The distance does not shrink when leaving a, so a is nearest. With half extents of 1, a = (2,
  // 0, 0) and b = (4, 0, 0) give a slope of 2 and the answer 0.
  if (slope(0) >= 0) return 0;
  if (slope(1) <= 0) return 1;
  btScalar low = 0, high = 1;
  // A segment that passes through the box with both ends outside converges on the point where it
  // enters, since a slope of 0 moves the upper bound down.
  for (int i = 0; i < kBisections; ++i) {
    const btScalar middle = (low + high) / 2;
    (slope(middle) < 0 ? low : high) = middle;
  }
  return (low + high) / 2;
}

// A ball at p (radius r, box-local) against the box, if within `threshold`: the point on the box.
void BallOutside(const btTransform& box, const btVector3& half, const btVector3& p, btScalar radius,
                 btScalar threshold, btManifoldResult& result) {
  const btVector3 onBox = Clamp(p, half);
  const btVector3 away = p - onBox;
  const btScalar distance = away.length();
  // With the centre on or in the box there is no direction to normalise. Otherwise small positive
  // gaps pass too: radius 0.5 at distance 0.51 is a gap of 0.01, kept when the threshold is 0.02.
  if (distance <= kTiny || distance - radius > threshold) return;
  result.addContactPoint(box.getBasis() * (away / distance), box * onBox, distance - radius);
}

// The segment reaches into the box: push out through the face that needs the least.
void SegmentInside(const btTransform& box, const btVector3& half, const Segment& local,
                   btManifoldResult& result) {
  int axis = 0;
  btScalar sign = 1, least = BT_LARGE_FLOAT;
  for (int i = 0; i < 3; ++i) {
    // The end lying deepest decides, as both must clear the face. With half extents of 1, radius
    // 0.25 and an upright axis at x = 0.75, leaving through +x costs 1 - 0.75 + 0.25 = 0.5 and
    // through -x costs 2.
    const btScalar up = half[i] - std::min(local.a[i], local.b[i]) + local.radius;    // out through +i
    const btScalar down = std::max(local.a[i], local.b[i]) + half[i] + local.radius;  // out through -i
    if (up < least) least = up, axis = i, sign = 1;
    if (down < least) least = down, axis = i, sign = -1;
  }
  btVector3 normal(0, 0, 0);
  normal[axis] = sign;
  for (const btVector3& end : {local.a, local.b}) {
    // An end whose ball already clears the chosen face gives no point.
    const btScalar depth = half[axis] - (sign * end[axis] - local.radius);
    if (depth <= 0) continue;
    btVector3 onFace = Clamp(end, half);
    onFace[axis] = sign * half[axis];
    result.addContactPoint(box.getBasis() * normal, box * onFace, -depth);
  }
}

void CapsuleBox(const btCollisionObjectWrapper& capsule, const btCollisionObjectWrapper& other,
                btScalar threshold, btManifoldResult& result) {
  const Segment world = SegmentOf(capsule);
  const btTransform& box = other.getWorldTransform();
  // The outer size, margin included; the extents without margin would let the capsule sink in by
  // that margin.
  const btVector3 half =
      static_cast<const btBoxShape*>(other.getCollisionShape())->getHalfExtentsWithMargin();
  // In the box's own space the box is axis-aligned around the origin, which Clamp and the face
  // tests rely on.
  const Segment local{box.invXform(world.a), box.invXform(world.b), world.radius};
  const btVector3 nearest = local.a + (local.b - local.a) * NearestToBox(local.a, local.b, half);
  if ((nearest - Clamp(nearest, half)).length2() <= kTiny * kTiny) {
    SegmentInside(box, half, local, result);
    return;
  }
  BallOutside(box, half, nearest, local.radius, threshold, result);
  // The ends too, so a capsule lying on a face rests on two points.
  for (const btVector3& end : {local.a, local.b}) {
    // Skips an end that is the nearest point already added. For an axis parallel to the face
    // NearestToBox returns 0, so a comes from the call above and b supplies the second point.
    if ((end - nearest).length2() > kTiny) BallOutside(box, half, end, local.radius, threshold, result);
  }
}

void CapsuleSphere(const btCollisionObjectWrapper& capsule, const btCollisionObjectWrapper& other,
                   btScalar threshold, btManifoldResult& result) {
  const Segment segment = SegmentOf(capsule);
  const btVector3 centre = other.getWorldTransform().getOrigin();
  const btScalar radius = static_cast<const btSphereShape*>(other.getCollisionShape())->getRadius();
  const btVector3 onAxis = NearestOnSegment(segment.a, segment.b, centre);
  btVector3 towardCapsule = onAxis - centre;
  const btScalar distance = towardCapsule.length();
  // Negative when overlapping: distance 0.9 with two radii of 0.5 gives -0.1.
  const btScalar gap = distance - radius - segment.radius;
  if (gap > threshold) return;
  // A centre on the axis itself: any direction across the axis will do.
  if (distance > kTiny) {
    towardCapsule /= distance;
  } else {
    btVector3 across, unused;
    btPlaneSpace1(segment.b - segment.a, across, unused);
    towardCapsule = across.fuzzyZero() ? btVector3(1, 0, 0) : across.normalized();
  }
  result.addContactPoint(towardCapsule, centre + towardCapsule * radius, gap);
}

}  // namespace

btCollisionAlgorithm* CapsuleContacts::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
  void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(PairAlgorithm));
  return new (memory) PairAlgorithm(info, body0, body1, *this);
}

void CapsuleContacts::RegisterWith(btCollisionDispatcher& dispatcher) {
  struct Entry {
    CreateFunc& func;
    int first, second;
    bool swapped;
    Generator generate;
  };
  const Entry entries[] = {
      {capsuleBox, CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, false, CapsuleBox},
      {boxCapsule, BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, true, CapsuleBox},
      {capsuleSphere, CAPSULE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, false, CapsuleSphere},
      {sphereCapsule, SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, true, CapsuleSphere},
  };
  for (const Entry& entry : entries) {
    entry.func.m_swapped = entry.swapped;
    entry.func.generate = entry.generate;
    entry.func.owner = this;
    dispatcher.registerCollisionCreateFunc(entry.first, entry.second, &entry.func);
  }
}

}  // namespace engine::physics_detail
