// scenes/models/cage_hold: the cage truck's hold, on the truck's carry point.
//
// Whatever is attached under the carry point and carries a ClipPlayer with the "Caged" clip is set
// to that clip alone: its other clips stop at once (the gait it was caught in and the catch
// overlay), so a caught animal crouches still inside the bars instead of walking on through them.
// It checks every frame, so an animal attached at any time is caught on the next frame; a held
// animal that already shows "Caged" is left alone. Objects without the clip are not touched.
//
// Lifetimes: it keeps nothing; the held objects are its object's children of the moment.
#pragma once

#include "engine/core/component.h"

namespace scenes::models {

class CageHold : public engine::Behaviour {
 public:
  void Update() override;
};

}  // namespace scenes::models
