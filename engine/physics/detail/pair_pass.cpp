#include "engine/physics/detail/pair_pass.h"

#include "engine/core/prefetch.h"

namespace engine::physics_detail {
namespace {

// How many pairs ahead each stage looks: the proxies first, then what they point to. Far enough
// to cover a miss to memory at a few tens of nanoseconds a pair, near enough that the lines are
// still in the cache when the pair's turn comes.
constexpr int kProxiesAhead = 16;
constexpr int kObjectsAhead = 8;
constexpr int kShapesAhead = 4;

const btCollisionObject* ObjectOf(const btBroadphaseProxy* proxy) {
  return static_cast<const btCollisionObject*>(proxy->m_clientObject);
}

}  // namespace

void PairPassDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairCache,
                                                   const btDispatcherInfo& info, btDispatcher* dispatcher) {
  if (info.m_deterministicOverlappingPairs || getNearCallback() != &defaultNearCallback) {
    btCollisionDispatcher::dispatchAllCollisionPairs(pairCache, info, dispatcher);
    return;
  }
  btBroadphasePairArray& pairs = pairCache->getOverlappingPairArray();
  const btNearCallback near = getNearCallback();
  const int count = pairs.size();
  for (int i = 0; i < count; ++i) {
    if (i + kProxiesAhead < count) {
      const btBroadphasePair& ahead = pairs[i + kProxiesAhead];
      __builtin_prefetch(ahead.m_pProxy0);
      __builtin_prefetch(ahead.m_pProxy1);
    }
    if (i + kObjectsAhead < count) {
      const btBroadphasePair& ahead = pairs[i + kObjectsAhead];
      PrefetchLines(ObjectOf(ahead.m_pProxy0), sizeof(btCollisionObject));
      PrefetchLines(ObjectOf(ahead.m_pProxy1), sizeof(btCollisionObject));
      if (ahead.m_algorithm) __builtin_prefetch(ahead.m_algorithm);
    }
    if (i + kShapesAhead < count) {
      const btBroadphasePair& ahead = pairs[i + kShapesAhead];
      PrefetchLines(ObjectOf(ahead.m_pProxy0)->getCollisionShape(), 128);
      PrefetchLines(ObjectOf(ahead.m_pProxy1)->getCollisionShape(), 128);
    }
    near(pairs[i], *this, info);
  }
}

}  // namespace engine::physics_detail
