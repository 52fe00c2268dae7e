// The bear: a heavy barrel on four thick legs, a shoulder hump higher than the rump, a broad head
// with round ears and a long muzzle, a stub of a tail.
#include "scenes/models/detail/parts.h"
#include "scenes/models/models.h"

namespace scenes::models {
namespace {

using namespace detail;
using enum Shape;
using enum Paint;

// Slots: Base fur, Second legs, ears and eye patches, Dark nose, Accent muzzle and jaw, Light the
// shoulder hump, Eye. A grizzly's patches are its fur; the panda's legs, ears, patches and
// shoulders are black.
const Palette kPalettes[] = {
    // Grizzly: brown with a pale-tipped hump and a tan muzzle.
    {Rgb(122, 80, 46), Rgb(122, 80, 46), Rgb(34, 24, 18), Rgb(192, 150, 104), Rgb(170, 128, 84),
     Rgb(15, 10, 10)},
    // Black bear with a tan muzzle.
    {Rgb(40, 36, 36), Rgb(32, 30, 30), Rgb(12, 10, 10), Rgb(178, 140, 100), Rgb(44, 40, 40), Rgb(10, 8, 8)},
    // Polar bear.
    {Rgb(238, 234, 222), Rgb(232, 228, 214), Rgb(28, 28, 32), Rgb(232, 228, 216), Rgb(246, 244, 236),
     Rgb(20, 20, 24)},
    // Panda.
    {Rgb(244, 242, 236), Rgb(30, 30, 32), Rgb(18, 18, 20), Rgb(244, 242, 236), Rgb(30, 30, 32),
     Rgb(210, 210, 200)},
};

const PartEntry kParts[] = {
    Joint("Body", "", {0, 3.5f, 0}, Role::Body),
    Mesh("Torso", "Body", Capsule, {0, 0.2f, -0.3f}, {3.4f, 2.9f, 3.3f}, Base, {90, 0, 0}),
    Mesh("Hump", "Body", Sphere, {0, 1.2f, 1.5f}, {3.3f, 2.5f, 3.0f}, Light),
    Mesh("Rump", "Body", Sphere, {0, 0.45f, -2.4f}, {3.1f, 2.9f, 2.6f}),

    Joint("Head", "Body", {0, 1.25f, 3.45f}, Role::Head),
    Mesh("Skull", "Head", Sphere, {0, 0.15f, 0.6f}, {2.5f, 2.3f, 2.4f}),
    Mesh("Muzzle", "Head", Capsule, {0, -0.35f, 1.8f}, {1.3f, 0.78f, 1.1f}, Accent, {90, 0, 0}),
    Mesh("Nose", "Head", Sphere, {0, -0.05f, 2.55f}, {0.6f, 0.42f, 0.38f}, Dark),
    Pair(Mesh("Ear", "Head", Sphere, {0.88f, 1.25f, 0.3f}, {0.85f, 0.85f, 0.38f}, Second)),
    Pair(Mesh("Patch", "Head", Sphere, {0.55f, 0.45f, 1.48f}, {0.6f, 0.48f, 0.34f}, Second, {0, 0, 25})),
    Pair(Mesh("Eye", "Head", Sphere, {0.56f, 0.5f, 1.62f}, {0.24f, 0.24f, 0.24f}, Eye)),
    Joint("Jaw", "Head", {0, -0.75f, 1.1f}, Role::Jaw),
    Mesh("LowerJaw", "Jaw", Sphere, {0, -0.05f, 0.6f}, {1.0f, 0.45f, 1.2f}, Accent),
    Joint(kCarryPoint, "Jaw", {0, 0, 1.6f}),

    // Diagonal pairs step together: front left with back right.
    Pair(Joint("LegF", "Body", {1.25f, -0.6f, 2.0f}, Role::Leg), 0.5f),
    Pair(Mesh("ForeLeg", "LegF", Capsule, {0, -1.1f, 0}, {1.5f, 1.15f, 1.6f}, Second)),
    Pair(Mesh("PawF", "LegF", Sphere, {0, -2.6f, 0.3f}, {1.6f, 0.65f, 2.0f}, Second)),
    Pair(Joint("LegB", "Body", {1.2f, -0.4f, -2.3f}, Role::Leg, 0.5f), 0.5f),
    Pair(Mesh("Thigh", "LegB", Sphere, {0.05f, -0.6f, 0}, {1.7f, 2.5f, 2.3f}, Second)),
    Pair(Mesh("Shank", "LegB", Capsule, {0, -1.9f, 0.05f}, {1.4f, 0.95f, 1.5f}, Second)),
    Pair(Mesh("PawB", "LegB", Sphere, {0, -2.8f, 0.3f}, {1.6f, 0.65f, 2.0f}, Second)),

    Joint("Tail", "Body", {0, 1.0f, -3.6f}, Role::Tail, 0, 0.6f),
    Mesh("Stub", "Tail", Sphere, {0, 0, -0.1f}, {0.9f, 0.9f, 0.9f}),
};

}  // namespace

engine::Object& BuildBear(engine::World& world, int variant, engine::Object* parent) {
  return Build(world, {"Bear", kParts, kPlayerTag}, PickVariant(kPalettes, variant), parent);
}

}  // namespace scenes::models
