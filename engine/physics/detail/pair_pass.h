// The pair pass of a step: Bullet's dispatcher, with the overlapping pairs walked by our own loop.
//
// Bullet walks its pair array and hands each pair to the near callback, which reads both
// collision objects, their shapes and the pair's algorithm: on a crowded level these are
// scattered through memory, and the pass waits on each in turn. The loop here is Bullet's own
// (every pair in array order, the same callback, nothing removed: the dispatcher's callback never
// asks for a removal) and only fetches a few pairs ahead what the callback will read, so the
// outcome is the same, bit for bit. With Bullet's sorted pair order asked for, or a near callback
// of someone else's, Bullet's pass runs unchanged.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

class PairPassDispatcher final : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  void dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& info,
                                 btDispatcher* dispatcher) override;
};

}  // namespace engine::physics_detail
