// scenes/models/clip_names: the clip names every model's clip player and state machine use, and the
// state-machine parameter names the gameplay behaviours set.
//
// The scene sets AnimalController's clip fields (Idle_Anim, ...) to the first five names, so a
// player animal's ClipPlayer holds exactly these clips. ModelPose knows how each named clip moves
// a model (model_pose.cpp); a clip it does not know moves nothing.
#pragma once

namespace scenes::clips {

// Layer 0: the looping gait clips the movement behaviour cross-fades between.
inline constexpr char kIdle[] = "Idle";
inline constexpr char kWalk[] = "Walk";
inline constexpr char kWalkBack[] = "WalkBack";
inline constexpr char kRun[] = "Run";
inline constexpr char kAttack[] = "Attack";

// Layer 1 of a player animal: a one-shot lunge fired by the "IsAttack" trigger when prey is caught,
// played over whatever gait layer 0 shows, and the still clip the layer rests on between lunges.
inline constexpr char kCatch[] = "Catch";
inline constexpr char kCatchRest[] = "CatchRest";
inline constexpr int kOverlayLayer = 1;

// A building pushed by the player animal.
inline constexpr char kShake[] = "Shake";

// A player animal held in the cage truck: a still crouch, head hung, tail curled against the body.
// Played by the truck's CageHold, not by the gameplay.
inline constexpr char kCaged[] = "Caged";

}  // namespace scenes::clips

// The player animal's gaits: a cycle of each clip lasts this long while the movement behaviour
// carries the animal at this speed (units per second), so planted feet keep pace with the ground.
namespace scenes::gaits {

inline constexpr float kWalkSeconds = 1.0f;
inline constexpr float kWalkSpeed = 6;
inline constexpr float kWalkBackSeconds = 1.2f;
inline constexpr float kWalkBackSpeed = 3;
inline constexpr float kRunSeconds = 0.6f;
inline constexpr float kRunSpeed = 14;

}  // namespace scenes::gaits

namespace scenes::params {

inline constexpr char kIsAttack[] = "IsAttack";  // trigger, player animal
inline constexpr char kWalk[] = "walk";          // bools, prey
inline constexpr char kRun[] = "run";
inline constexpr char kVibrate[] = "vibrate";  // bools, buildings
inline constexpr char kIdle[] = "idle";        // bool, buildings and captors

}  // namespace scenes::params
