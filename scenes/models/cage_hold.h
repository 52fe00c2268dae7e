// scenes/models/cage_hold: the cage truck's hold, on the truck's carry point.
//
// Whatever is attached under the carry point and carries a ClipPlayer with the "Caged" clip is set
// to that clip alone at once: its other clips stop (the gait it was caught in and the catch
// overlay) and its joints take the crouch in the same frame. Then, every frame, each object
// attached there is fitted into `room`: shrunk evenly (never grown) until its meshes fit with
// `margin` to spare on every side but the floor, and moved to stand on the floor in the middle of
// the room. The animals are giants and the truck parks beside a road, so a caught animal comes out
// smaller, but never through the bars. An object that already fits where it stands is not
// touched, so after the first fit the hold only measures; moving the object again (a second catch
// puts it back on the carry point) fits it again.
//
// Lifetimes: it keeps nothing; the held objects are its object's children of the moment.
#pragma once

#include "engine/core/component.h"
#include "scenes/models/models.h"

namespace scenes::models {

class CageHold : public engine::Behaviour {
 public:
  Bounds room;           // in the hold's own axes; set by the truck's builder
  float margin = 0.15f;  // kept clear of the bars and the roof

  void Update() override;
};

}  // namespace scenes::models
