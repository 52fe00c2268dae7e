/*
 * Turns the object each frame, doing nothing when all angles are zero.
 */
#include "gameplay/rotator.h"

#include "engine/core/object.h"

void Rotator::Update() {
  if (xRotation == 0 && yRotation == 0 && zRotation == 0) return;
  GetObject().Rotate({xRotation, yRotation, zRotation});
}
