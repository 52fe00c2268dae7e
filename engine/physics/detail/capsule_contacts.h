// Closed-form contacts for capsules against boxes and spheres, the pairs a level is full of
// (walkers and animals against buildings and trigger balls). Bullet's general convex test
// (GJK, then EPA once the shapes overlap deeply) costs several times more for them.
//
// - Separated or shallow: the exact closest points of the capsule's segment and the other shape.
// - A segment inside a box: the box face that needs the least push to clear the capsule gives
//   the normal; both segment ends that are past that face give points.
// Points go through Bullet's persistent manifold like any others (merging, breaking threshold),
// except for quiet pairs in a frame of one step (SetSingleStep): a pair without contact response
// (a trigger) between static or kinematic objects. Its manifold would only be read for whether
// the pair touches and then cleared (contacts.h), so the same arithmetic Bullet's manifold does
// (adding and merging the points, then refreshing them against the poses) runs on a few points
// on the stack instead, and a touching pair is listed in Touches(). The manifold stays made, and
// empty: the dispatcher's manifold list, and so the solver's order, is as it would be. With more
// steps a frame the points of all steps would meet in the manifold; those frames take the manifold.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine::physics_detail {

// Registers the generators with `dispatcher`; `self` keeps the create functions alive.
class CapsuleContacts {
 public:
  void RegisterWith(btCollisionDispatcher& dispatcher);

  // A quiet pair that touches after the step, as its manifold would have named it.
  struct Touch {
    const btCollisionObject* object0;  // the manifold's body 0
    const btCollisionObject* object1;
    int index0, index1;  // the parts, as a manifold point's m_index0 / m_index1
  };
  // Set before each frame's steps: whether the frame is one step.
  void SetSingleStep(bool value) { singleStep = value; }
  bool SingleStep() const { return singleStep; }
  // Filled by the steps; the contact gathering reads and clears it.
  std::vector<Touch>& Touches() { return touches; }

  using Generator = void (*)(const btCollisionObjectWrapper& capsule, const btCollisionObjectWrapper& other,
                             btScalar threshold, btManifoldResult& result);
  struct CreateFunc final : btCollisionAlgorithmCreateFunc {
    Generator generate = nullptr;
    CapsuleContacts* owner = nullptr;
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
  };

 private:
  CreateFunc capsuleBox, boxCapsule, capsuleSphere, sphereCapsule;
  std::vector<Touch> touches;
  bool singleStep = false;
};

}  // namespace engine::physics_detail
