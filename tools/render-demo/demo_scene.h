// The demo's town: ground, streets, blocks of buildings, trees, towers and a few characters.
// A red tower stands on +X and a blue one on +Z of the square, to check the handedness by eye:
// from the start camera (looking along +Z) red is on the right, blue straight ahead.
#pragma once

#include "engine/render/render.h"

namespace demo {

// Fills `frame` with the town (about `buildings` buildings) and a start camera.
void BuildTown(engine::render::Frame& frame, int buildings);

// The camera orbiting the square: `yaw` around Y (0 looks along +Z), `pitch` down from level.
engine::render::Camera OrbitCamera(float yaw, float pitch, float distance);

}  // namespace demo
