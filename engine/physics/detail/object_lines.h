// Where Bullet keeps what the step's passes read of a collision object (protected members there),
// for fetching those lines ahead of a loop's turn. Hints only: a miss costs speed, never a result.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/core/prefetch.h"

namespace engine::physics_detail {

struct ObjectFields : btCollisionObject {
  static constexpr int btCollisionObject::*kActivation = &ObjectFields::m_activationState1;
  static constexpr void* btCollisionObject::*kUser = &ObjectFields::m_userObjectPointer;
  static constexpr int btCollisionObject::*kUserIndex = &ObjectFields::m_userIndex;
};

// The lines of the activation state, the user pointer and the user index (which name the slot).
inline void PrefetchObjectState(const btCollisionObject* object) {
  __builtin_prefetch(&(object->*ObjectFields::kActivation));
  __builtin_prefetch(&(object->*ObjectFields::kUser));
  __builtin_prefetch(&(object->*ObjectFields::kUserIndex));
}

}  // namespace engine::physics_detail
