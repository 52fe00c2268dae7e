// gameplay/animal_controller: the player animal's movement under the two joystick axes.
//
// Every frame: read "Horizontal" (h) and "Vertical" (v) from the world's engine::Input service,
// turn about the object's own up axis by h * RotateSpeed * scaled dt degrees (positive turns right),
// then, unless Attack is set, take the first gait of the table in animal_controller.cpp whose test
// holds (strict comparisons against the 32-bit floats 0.1f and 0.9f), move along the own forward
// axis by v * that gait's speed * scaled dt, and cross-fade (0.3 s) to the gait's clip. With Attack
// set the animal only turns and shows Attack_Anim. The position and rotation are set directly;
// no physics force is used. At time scale 0 nothing moves but the clip is still requested.
//
// Lifetimes: the fields are per scene (set by the scene builder); the clip player and the world's
// Input are looked up once at Start; Instance is the controller that started last (never cleared; empty once
// gone). Missing pieces are scene faults, not crashes: without a ClipPlayer on the object no clip is
// requested, without an Input service both axes read 0 (each logged once, at Start).
#pragma once

#include <string>
#include <string_view>

#include "engine/anim/anim.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Input;
}

class AnimalController : public engine::Behaviour {
 public:
  // The player movement behaviour that started last.
  static inline engine::Ref<AnimalController> Instance;

  // ---- Fields set in the scene, in declaration order
  float WalkSpeed_Forward = 0;  // distance units per second at full deflection
  float WalkSpeed_Back = 0;
  float RunSpeed = 0;
  float RotateSpeed = 0;  // degrees per second at full deflection
  std::string Idle_Anim;
  std::string WalkFroward_Anim;
  std::string WalkBack_Anim;
  std::string Run_Anim;
  std::string Attack_Anim;
  bool Attack = false;  // while set: the attack clip, no forward or backward move

  // What one frame does for these axis values, without touching the object: the forward distance
  // per second of scaled time (multiply by dt) and the clip to request.
  struct Step {
    float speedPerSecond = 0;  // v times the gait's speed; 0 when idle or attacking
    std::string_view clip;     // names one of the five clip fields
  };
  Step Choose(float h, float v) const;

  void Start() override;
  void Update() override;

 private:
  float Axis(std::string_view name);

  engine::Ref<engine::ClipPlayer> clipPlayer;  // on the object itself, looked up at Start
  const engine::Input* input = nullptr;        // the world's, looked up at Start; none: the axes read 0
};
