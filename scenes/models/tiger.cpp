// The tiger: a long, low cat. Deep chest and high shoulders, a heavy haunch, a round head with
// white cheek ruffs and black ears, ringed stripes over the back, and a long ringed tail that hangs
// behind the hocks and curls up at the tip.
#include "scenes/models/detail/parts.h"
#include "scenes/models/models.h"

namespace scenes::models {
namespace {

using namespace detail;
using enum Shape;
using enum Paint;

// Slots: Base coat, Second ears, Dark stripes, Accent nose, Light belly, ruff and muzzle, Eye.
const Palette kPalettes[] = {
    // Bengal orange.
    {Rgb(232, 118, 26), Rgb(30, 24, 22), Rgb(26, 20, 18), Rgb(196, 110, 100), Rgb(246, 240, 228),
     Rgb(48, 36, 12)},
    // White, with grey-brown stripes and blue eyes.
    {Rgb(236, 232, 224), Rgb(60, 56, 62), Rgb(58, 54, 64), Rgb(214, 150, 150), Rgb(255, 255, 255),
     Rgb(50, 90, 150)},
    // Golden, with soft cinnamon stripes.
    {Rgb(238, 196, 108), Rgb(150, 96, 48), Rgb(168, 102, 46), Rgb(206, 130, 110), Rgb(252, 244, 224),
     Rgb(48, 36, 12)},
    // Slate blue, with dark stripes and yellow eyes.
    {Rgb(112, 126, 150), Rgb(30, 32, 42), Rgb(28, 30, 40), Rgb(150, 110, 120), Rgb(212, 216, 226),
     Rgb(214, 176, 36)},
};

// Stripes are flat rings a little wider than the trunk, tilted so they run down and back.
constexpr glm::vec3 kRing{2.46f, 0.3f, 2.56f};

const PartEntry kParts[] = {
    Joint("Body", "", {0, 3.6f, 0}, Role::Body, 0, 0.8f),
    Mesh("Torso", "Body", Capsule, {0, 0, -0.3f}, {2.3f, 3.2f, 2.4f}, Base, {90, 0, 0}),
    Mesh("Chest", "Body", Sphere, {0, 0.15f, 1.9f}, {2.6f, 2.8f, 2.8f}),
    Mesh("Haunch", "Body", Sphere, {0, 0.1f, -2.5f}, {2.5f, 2.6f, 2.6f}),
    Mesh("Belly", "Body", Capsule, {0, -0.55f, 0.2f}, {1.8f, 2.6f, 1.5f}, Light, {90, 0, 0}),
    Mesh("StripeA", "Body", Cylinder, {0, 0.05f, 0.75f}, kRing, Dark, {105, 0, 0}),
    Mesh("StripeB", "Body", Cylinder, {0, 0.05f, -0.2f}, kRing, Dark, {78, 0, 0}),
    Mesh("StripeC", "Body", Cylinder, {0, 0.05f, -1.15f}, kRing, Dark, {104, 0, 0}),
    Mesh("StripeD", "Body", Cylinder, {0, 0.1f, -1.95f}, {2.5f, 0.3f, 2.7f}, Dark, {80, 0, 0}),
    Mesh("StripeE", "Body", Cylinder, {0, 0.12f, -3.05f}, {2.42f, 0.26f, 2.56f}, Dark, {100, 0, 0}),

    Joint("Head", "Body", {0, 1.0f, 3.4f}, Role::Head),
    Mesh("Skull", "Head", Sphere, {0, 0.3f, 0.5f}, {2.5f, 2.2f, 2.3f}),
    Mesh("Ruff", "Head", Sphere, {0, -0.3f, 0.3f}, {3.1f, 1.5f, 1.6f}, Light),
    Mesh("Muzzle", "Head", Sphere, {0, -0.35f, 1.6f}, {1.5f, 1.0f, 1.2f}, Light),
    Mesh("Nose", "Head", Box, {0, 0.05f, 2.12f}, {0.5f, 0.32f, 0.28f}, Accent),
    Mesh("Brow", "Head", Box, {0, 1.36f, 0.5f}, {0.34f, 0.12f, 0.9f}, Dark),
    Pair(Mesh("Ear", "Head", Sphere, {0.8f, 1.3f, 0}, {0.72f, 0.76f, 0.3f}, Second, {0, 0, -18})),
    Pair(Mesh("Eye", "Head", Sphere, {0.6f, 0.62f, 1.45f}, {0.32f, 0.32f, 0.32f}, Eye)),
    Joint("Jaw", "Head", {0, -0.8f, 1.1f}, Role::Jaw),
    Mesh("LowerJaw", "Jaw", Sphere, {0, -0.05f, 0.5f}, {1.2f, 0.45f, 1.2f}, Light),
    Joint(kCarryPoint, "Jaw", {0, 0, 1.2f}),

    // Diagonal pairs step together: front left with back right.
    Pair(Joint("LegF", "Body", {0.85f, -0.5f, 2.0f}, Role::Leg), 0.5f),
    Pair(Mesh("ForeLeg", "LegF", Capsule, {0, -1.3f, 0}, {0.95f, 1.25f, 1.05f})),
    Pair(Mesh("StripeF", "LegF", Cylinder, {0, -1.2f, 0}, {1.0f, 0.22f, 1.1f}, Dark)),
    Pair(Mesh("PawF", "LegF", Sphere, {0, -2.85f, 0.2f}, {1.05f, 0.5f, 1.25f})),
    Pair(Joint("LegB", "Body", {0.85f, -0.3f, -2.5f}, Role::Leg, 0.5f), 0.5f),
    Pair(Mesh("Thigh", "LegB", Sphere, {0.05f, -0.6f, 0.1f}, {1.2f, 2.3f, 1.9f})),
    Pair(Mesh("Shank", "LegB", Capsule, {0, -1.95f, -0.25f}, {0.8f, 0.95f, 0.9f}, Base, {-12, 0, 0})),
    Pair(Mesh("StripeB", "LegB", Cylinder, {0, -1.85f, -0.23f}, {0.86f, 0.22f, 0.96f}, Dark, {-12, 0, 0})),
    Pair(Mesh("PawB", "LegB", Sphere, {0, -3.05f, 0.05f}, {1.05f, 0.5f, 1.25f})),

    // The tail leaves the rump sloping down, hangs behind the hocks and turns up at a dark tip.
    Joint("Tail1", "Body", {0, 0.7f, -3.5f}, Role::Tail),
    Mesh("TailA", "Tail1", Capsule, {0, -0.97f, -0.26f}, {0.52f, 1.0f, 0.52f}, Base, {15, 0, 0}),
    Joint("Tail2", "Tail1", {0, -1.93f, -0.52f}, Role::Tail, -0.15f),
    Mesh("TailB", "Tail2", Capsule, {0, -0.61f, -0.43f}, {0.46f, 0.75f, 0.46f}, Base, {35, 0, 0}),
    Mesh("TailRing", "Tail2", Cylinder, {0, -0.58f, -0.41f}, {0.52f, 0.3f, 0.52f}, Dark, {35, 0, 0}),
    Mesh("TailTip", "Tail2", Capsule, {0, -1.0f, -1.25f}, {0.5f, 0.55f, 0.5f}, Dark, {120, 0, 0}),
};

}  // namespace

engine::Object& BuildTiger(engine::World& world, int variant, engine::Object* parent) {
  return Build(world, {"Tiger", kParts, kPlayerTag}, PickVariant(kPalettes, variant), parent);
}

}  // namespace scenes::models
