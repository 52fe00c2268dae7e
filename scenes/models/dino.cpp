// The dino: a T-rex-like biped. Big horned head with a jaw, tiny arms, strong legs, a ridge of
// spines from the neck down a long thick tail.
#include "scenes/models/detail/parts.h"
#include "scenes/models/models.h"

namespace scenes::models {
namespace {

using namespace detail;
using enum Shape;
using enum Paint;

// Slots: Base hide, Second belly, Dark spines and feet, Accent mouth, Light teeth and claws, Eye.
const Palette kPalettes[] = {
    {Rgb(74, 140, 60), Rgb(200, 192, 120), Rgb(38, 78, 36), Rgb(170, 40, 40), Rgb(240, 235, 220),
     Rgb(25, 20, 15)},
    {Rgb(150, 72, 45), Rgb(222, 182, 130), Rgb(88, 40, 26), Rgb(160, 35, 35), Rgb(240, 235, 220),
     Rgb(25, 20, 15)},
    {Rgb(78, 104, 140), Rgb(192, 202, 212), Rgb(44, 58, 86), Rgb(170, 40, 50), Rgb(240, 235, 220),
     Rgb(25, 20, 15)},
    {Rgb(112, 70, 150), Rgb(212, 192, 120), Rgb(60, 34, 90), Rgb(175, 40, 60), Rgb(240, 235, 220),
     Rgb(25, 20, 15)},
};

// Heights add up down the joints, so the body, hip and foot numbers must change together: 4.2 -
// 0.3 - 3.6 puts the foot's centre at 0.3, and the capsule, laid along z by its 90 degree turn, is
// 0.275 thick below that, leaving the sole 0.025 above the root's origin. The same turn makes a
// capsule's z scale its height and its y scale half its length. The tail joints are nested, so
// each turn carries the ones behind it, and their phases step by -0.12 to stagger the swing. The
// carry point has no role and moves only with its parents.
const PartEntry kParts[] = {
    Joint("Body", "", {0, 4.2f, 0}, Role::Body),
    Mesh("Torso", "Body", Sphere, {0, 0.6f, 0.2f}, {2.8f, 3.0f, 5.2f}, Base, {-12, 0, 0}),
    Mesh("Belly", "Body", Sphere, {0, -0.1f, 0.9f}, {2.3f, 2.4f, 3.6f}, Second),
    Mesh("Neck", "Body", Sphere, {0, 1.9f, 2.3f}, {1.9f, 2.6f, 2.0f}, Base, {25, 0, 0}),
    Mesh("SpineA", "Body", Cone, {0, 2.2f, 0.9f}, {0.65f, 1.3f, 0.9f}, Dark, {-15, 0, 0}),
    Mesh("SpineB", "Body", Cone, {0, 2.2f, -0.4f}, {0.65f, 1.3f, 0.9f}, Dark, {-20, 0, 0}),
    Mesh("SpineC", "Body", Cone, {0, 1.8f, -1.6f}, {0.6f, 1.1f, 0.8f}, Dark, {-25, 0, 0}),

    // A round skull with horns over the eyes and a long rounded snout: a wedge from above, never a
    // crate from behind.
    Joint("Head", "Body", {0, 3.0f, 2.8f}, Role::Head),
    Mesh("Skull", "Head", Sphere, {0, 0.5f, 0.8f}, {2.8f, 2.2f, 2.8f}),
    Mesh("Snout", "Head", Capsule, {0, 0.3f, 2.3f}, {1.65f, 1.35f, 1.3f}, Base, {90, 0, 0}),
    Pair(Mesh("Horn", "Head", Cone, {0.82f, 1.65f, 1.0f}, {0.6f, 1.0f, 0.7f}, Dark, {-30, 0, 0})),
    Pair(Mesh("Eye", "Head", Sphere, {1.1f, 0.85f, 1.5f}, {0.42f, 0.42f, 0.42f}, Eye)),
    Mesh("Teeth", "Head", Box, {0, -0.3f, 2.4f}, {1.4f, 0.3f, 2.3f}, Light),
    Joint("Jaw", "Head", {0, -0.3f, 0.4f}, Role::Jaw),
    Mesh("LowerJaw", "Jaw", Capsule, {0, -0.3f, 1.7f}, {1.55f, 1.25f, 0.7f}, Base, {90, 0, 0}),
    Mesh("Tongue", "Jaw", Box, {0, 0.02f, 1.6f}, {1.2f, 0.12f, 2.2f}, Accent),
    Joint(kCarryPoint, "Jaw", {0, 0, 2.6f}),

    Pair(Joint("Arm", "Body", {1.2f, 0.6f, 2.4f}, Role::Arm, 0, 0.6f), 0.5f),
    Pair(Mesh("UpperArm", "Arm", Capsule, {0, -0.4f, 0.2f}, {0.45f, 0.45f, 0.45f}, Base, {-30, 0, 0})),
    Pair(Mesh("Claw", "Arm", Cone, {0, -0.85f, 0.6f}, {0.3f, 0.5f, 0.3f}, Light, {150, 0, 0})),

    Pair(Joint("Leg", "Body", {1.25f, -0.3f, -0.2f}, Role::Leg), 0.5f),
    Pair(Mesh("Thigh", "Leg", Sphere, {0.15f, -0.5f, 0.2f}, {1.5f, 2.6f, 2.2f})),
    Pair(Mesh("Shin", "Leg", Capsule, {0.15f, -2.45f, 0.15f}, {0.85f, 1.05f, 0.85f}, Base, {10, 0, 0})),
    Pair(Mesh("Foot", "Leg", Capsule, {0.15f, -3.6f, 0.55f}, {1.25f, 1.0f, 0.55f}, Dark, {90, 0, 0})),

    Joint("Tail1", "Body", {0, 0.5f, -2.2f}, Role::Tail),
    Mesh("TailBase", "Tail1", Sphere, {0, -0.1f, -1.1f}, {1.8f, 1.8f, 3.1f}, Base, {-8, 0, 0}),
    Mesh("SpineD", "Tail1", Cone, {0, 0.85f, -1.2f}, {0.55f, 1.0f, 0.7f}, Dark, {-25, 0, 0}),
    Joint("Tail2", "Tail1", {0, -0.3f, -2.3f}, Role::Tail, -0.12f),
    Mesh("TailMid", "Tail2", Sphere, {0, -0.1f, -0.95f}, {1.15f, 1.15f, 2.5f}),
    Mesh("SpineE", "Tail2", Cone, {0, 0.5f, -0.8f}, {0.45f, 0.8f, 0.55f}, Dark, {-25, 0, 0}),
    Joint("Tail3", "Tail2", {0, -0.1f, -2.0f}, Role::Tail, -0.24f),
    Mesh("TailTip", "Tail3", Cone, {0, 0, -1.0f}, {0.72f, 2.2f, 0.72f}, Base, {-90, 0, 0}),
};

}  // namespace

// The tag goes on the root, not on the joints or meshes. The table has joints with roles, so the
// root also receives a ModelPose, on the same object where CageHold looks for one; no ClipPlayer
// is added here, so a caller that wants clips played has to attach it. There are four palettes:
// variant 4 wraps to the first and a negative variant also gives the first. In the unposed model
// the carry point lies at (0, 6.9, 5.8) from the root, the sum of the body, head, jaw and carry
// offsets.
engine::Object& BuildDino(engine::World& world, int variant, engine::Object* parent) {
  return Build(world, {"Dino", kParts, kPlayerTag}, PickVariant(kPalettes, variant), parent);
}

}  // namespace scenes::models
