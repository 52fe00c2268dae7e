// gameplay/rotator: spins its object by fixed angles every frame.
//
// The angles are degrees per frame about the object's own x, y and z axes, applied as one rotation
// (engine::Object::Rotate). They are deliberately not scaled by frame time: the spin goes on at
// time scale 0 (the pause screen keeps its decorations turning). All three at 0: no change at all.
#pragma once

#include "engine/core/component.h"

class Rotator : public engine::Behaviour {
 public:
  float xRotation = 0;
  float yRotation = 0;
  float zRotation = 0;

  void Update() override;
};
