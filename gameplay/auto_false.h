// gameplay/auto_false: hides its object DelayTimer seconds of game time after it first starts, and
// then shows `next` when that is set.
//
// The call is a delayed call (Component::Invoke), scheduled once at the first Start: it survives the
// object being deactivated meanwhile and is dropped only with the behaviour. Activating the object
// again after Delay ran leaves it shown. Waits hold at time scale 0.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

class AutoFalse : public engine::Behaviour {
 public:
  engine::Ref<engine::Object> next;  // shown after this object is hidden; may be empty
  float DelayTimer = 0;              // seconds of game time

  // Hides its own object, then shows `next` if it is set and alive.
  void Delay();

  void Start() override;
};
