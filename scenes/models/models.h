// scenes/models: every model of the game built in code from the renderer's unit meshes.
//
// What the folder guarantees
// - Each builder makes one object hierarchy under a single new root (a child of `parent`, or a
//   root object) and returns the root. The root stands at the model's feet at the origin, faces +Z
//   (+X is its right), has no scale and carries no physics: colliders and gameplay behaviours are the
//   scene's to add. Every visible piece is a MeshRenderer on a leaf object.
// - Sizes are in world units: the player animals are 6 to 9 tall, a man 1.8, a bus 3 high and 10
//   long, offices 12 to 30 high.
// - `variant` picks the colours; every value is valid (it wraps around the model's colour list, a
//   negative one reads as 0). Player animals have kPlayerVariants variants, each with its colours,
//   its pattern (spots, stripes, patches) and its ornaments (plates, horns, a mane, armour; the
//   dearest one a crown), so no two of a kind share a silhouette.
// - A player animal's gameplay size (PlayerBodySize: its colliders, the camera's framing) is fixed
//   per kind, whatever its variant's ornaments reach.
// - Animated models (player animals, prey, people, buildings) carry a ModelPose on the root with
//   their limb joints; the clip player / state machine that drives it is added by the Add...Animation
//   helpers below, with the clip names of clip_names.h.
// - Part budgets: player animals kPlayerPartBudget meshes, prey kPreyPartBudget, props and effects
//   kPropPartBudget, so hundreds of props stay cheap to draw; offices kOfficePartBudget (a pillar
//   per face rather than one through the building: more parts, far fewer pixels).
// - A player animal's root is tagged kPlayerTag ("Animal"): only the active one is found by tag,
//   so inactive variants may wait in the scene. Other roots are untagged.
// - A player animal has an empty child object named kCarryPoint (under its head, so it moves with
//   the jaw) where caught prey are held; the cage truck has one where the caught animal is held,
//   with a CageHold (cage_hold.h): a player animal attached there crouches still ("Caged") and is
//   shrunk and centred as needed to sit inside the bars, whatever its kind.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/world.h"
#include "state/progress.h"

namespace scenes::models {

inline constexpr int kPlayerVariants = 4;
inline constexpr int kPlayerPartBudget = 72;
inline constexpr int kPreyPartBudget = 15;
inline constexpr int kPropPartBudget = 30;
inline constexpr int kOfficePartBudget = 32;
inline constexpr char kCarryPoint[] = "Carry";
inline constexpr char kPlayerTag[] = "Animal";  // on the root of every player animal

// ---- Player animals
engine::Object& BuildPlayerAnimal(engine::World& world, state::AnimalKind kind, int variant = 0,
                                  engine::Object* parent = nullptr);
engine::Object& BuildDino(engine::World& world, int variant = 0, engine::Object* parent = nullptr);
engine::Object& BuildBear(engine::World& world, int variant = 0, engine::Object* parent = nullptr);
engine::Object& BuildGorilla(engine::World& world, int variant = 0, engine::Object* parent = nullptr);
engine::Object& BuildTiger(engine::World& world, int variant = 0, engine::Object* parent = nullptr);

// The width (X) and height the gameplay measures a player animal of `kind` by: its colliders and
// the follow camera's distances. Close to its variant 0's mesh bounds, but fixed, so a new look or
// a variant's crown never changes how it plays.
struct BodySize {
  float width;
  float height;
};
BodySize PlayerBodySize(state::AnimalKind kind);

// ---- Prey
engine::Object& BuildMan(engine::World& world, int variant = 0, engine::Object* parent = nullptr);
engine::Object& BuildCow(engine::World& world, int variant = 0, engine::Object* parent = nullptr);
engine::Object& BuildSheep(engine::World& world, int variant = 0, engine::Object* parent = nullptr);
engine::Object& BuildRabbit(engine::World& world, int variant = 0, engine::Object* parent = nullptr);

// ---- Captor
engine::Object& BuildRanger(engine::World& world, int variant = 0, engine::Object* parent = nullptr);
engine::Object& BuildCageTruck(engine::World& world, int variant = 0, engine::Object* parent = nullptr);

// ---- Props
struct OfficeStyle {
  float width = 14;   // along X
  float depth = 14;   // along Z; the entrance faces +Z
  float height = 20;  // 3 to 10 floors are drawn, so 10 to 32 looks right
  int variant = 0;
};
engine::Object& BuildOffice(engine::World& world, const OfficeStyle& style, engine::Object* parent = nullptr);
engine::Object& BuildHouse(engine::World& world, int variant = 0, engine::Object* parent = nullptr);
engine::Object& BuildBarn(engine::World& world, int variant = 0, engine::Object* parent = nullptr);
engine::Object& BuildBus(engine::World& world, int variant = 0, engine::Object* parent = nullptr);
engine::Object& BuildCar(engine::World& world, int variant = 0, engine::Object* parent = nullptr);
engine::Object& BuildLampPost(engine::World& world, int variant = 0, engine::Object* parent = nullptr);
engine::Object& BuildTree(engine::World& world, int variant = 0, engine::Object* parent = nullptr);
// Posts every 2 units along +Z from the root, `length` clamped to 2..26.
engine::Object& BuildFence(engine::World& world, float length, int variant = 0,
                           engine::Object* parent = nullptr);
// A straight road along Z centred on the root: 10 wide asphalt, edge lines, dashed centre line and a
// 3 wide pavement on each side; `length` clamped to 6..120.
engine::Object& BuildRoad(engine::World& world, float length, engine::Object* parent = nullptr);
// A 10 x 10 crossing with zebra stripes on its four sides, to join roads.
engine::Object& BuildCrossing(engine::World& world, engine::Object* parent = nullptr);

// ---- Effects
engine::Object& BuildBurst(engine::World& world, int variant = 0, engine::Object* parent = nullptr);
engine::Object& BuildScorePopup(engine::World& world, engine::Object* parent = nullptr);
engine::Object& BuildRubble(engine::World& world, int variant = 0, engine::Object* parent = nullptr);

// ---- Animation definitions (clip names in clip_names.h)
// A ClipPlayer with Idle, Walk, WalkBack, Run and Attack on layer 0 (for AnimalController) and
// Caged (for the cage truck's hold), and the Catch overlay on layer 1, plus an Animator whose
// trigger "IsAttack" plays Catch once over the gait.
void AddPlayerAnimation(engine::Object& root);
// An Animator walking ("walk") or running ("run"); it starts walking.
void AddPreyAnimation(engine::Object& root);
// An Animator standing still ("idle") or shaking ("vibrate"); it starts idle.
void AddBuildingAnimation(engine::Object& root);
// An Animator walking, or standing while "idle" is set; it starts walking.
void AddCaptorAnimation(engine::Object& root);

// ---- Measures
struct Bounds {
  glm::vec3 min{0};
  glm::vec3 max{0};
  glm::vec3 Size() const { return max - min; }
  glm::vec3 Centre() const { return (min + max) * 0.5f; }
};
// The world-space box around every MeshRenderer at or below `root` (each mesh's unit box through
// its object's world matrix); zero size at the root's position when there is none.
Bounds MeshBounds(const engine::Object& root);
// The same box in the local axes of `frame` (any object); zero size at the root's place there.
Bounds MeshBoundsIn(const engine::Object& root, const engine::Object& frame);
// MeshRenderers at or below `root`.
int PartCount(const engine::Object& root);

}  // namespace scenes::models
