// Closed-form contacts for capsules against boxes and spheres, the pairs a level is full of
// (walkers and animals against buildings and trigger balls). Bullet's general convex test
// (GJK, then EPA once the shapes overlap deeply) costs several times more for them.
//
// - Separated or shallow: the exact closest points of the capsule's segment and the other shape.
// - A segment inside a box: the box face that needs the least push to clear the capsule gives
//   the normal; both segment ends that are past that face give points.
// Points go through Bullet's persistent manifold like any others (merging, breaking threshold).
#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

// Registers the generators with `dispatcher`; `self` keeps the create functions alive.
class CapsuleContacts {
 public:
  void RegisterWith(btCollisionDispatcher& dispatcher);

  using Generator = void (*)(const btCollisionObjectWrapper& capsule, const btCollisionObjectWrapper& other,
                             btScalar threshold, btManifoldResult& result);
  struct CreateFunc final : btCollisionAlgorithmCreateFunc {
    Generator generate = nullptr;
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
  };

 private:
  CreateFunc capsuleBox, boxCapsule, capsuleSphere, sphereCapsule;
};

}  // namespace engine::physics_detail
