// The bear: bulky on four legs, shoulder hump, round ears, short tail.
#include "scenes/models/detail/parts.h"
#include "scenes/models/models.h"

namespace scenes::models {
namespace {

using namespace detail;
using enum Shape;
using enum Paint;

// Slots: Base fur, Second muzzle and inner ears, Dark nose and paws, Accent mouth, Light claws, Eye.
const Palette kPalettes[] = {
    {Rgb(120, 78, 45), Rgb(190, 150, 105), Rgb(45, 30, 20), Rgb(150, 50, 50), Rgb(230, 225, 210),
     Rgb(15, 10, 10)},
    {Rgb(38, 34, 32), Rgb(140, 115, 90), Rgb(14, 12, 10), Rgb(150, 50, 50), Rgb(230, 225, 210),
     Rgb(15, 10, 10)},
    {Rgb(236, 232, 220), Rgb(212, 206, 190), Rgb(40, 40, 45), Rgb(150, 50, 50), Rgb(120, 115, 110),
     Rgb(15, 10, 10)},
    {Rgb(168, 102, 56), Rgb(218, 178, 122), Rgb(72, 45, 26), Rgb(150, 50, 50), Rgb(230, 225, 210),
     Rgb(15, 10, 10)},
};

const PartEntry kParts[] = {
    Joint("Body", "", {0, 3.4f, 0}, Role::Body),
    Mesh("Torso", "Body", Sphere, {0, 0.3f, 0}, {3.8f, 3.6f, 6.2f}),
    Mesh("Hump", "Body", Sphere, {0, 1.2f, 1.4f}, {3.2f, 2.6f, 3.0f}),
    Mesh("Rump", "Body", Sphere, {0, 0.6f, -2.0f}, {3.4f, 3.0f, 2.8f}),

    Joint("Head", "Body", {0, 1.3f, 3.2f}, Role::Head),
    Mesh("Skull", "Head", Sphere, {0, 0.2f, 0.5f}, {2.4f, 2.2f, 2.4f}),
    Mesh("Muzzle", "Head", Sphere, {0, -0.3f, 1.6f}, {1.3f, 1.1f, 1.5f}, Second),
    Mesh("Nose", "Head", Sphere, {0, -0.05f, 2.3f}, {0.55f, 0.42f, 0.36f}, Dark),
    Pair(Mesh("Ear", "Head", Sphere, {0.85f, 1.3f, 0.2f}, {0.85f, 0.85f, 0.38f})),
    Pair(Mesh("EarInner", "Head", Sphere, {0.85f, 1.28f, 0.34f}, {0.48f, 0.48f, 0.16f}, Second)),
    Pair(Mesh("Eye", "Head", Sphere, {0.55f, 0.55f, 1.55f}, {0.26f, 0.26f, 0.26f}, Eye)),
    Joint("Jaw", "Head", {0, -0.7f, 1.0f}, Role::Jaw),
    Mesh("LowerJaw", "Jaw", Sphere, {0, -0.05f, 0.6f}, {1.0f, 0.5f, 1.2f}, Second),
    Joint(kCarryPoint, "Jaw", {0, 0, 1.6f}),

    // Diagonal pairs step together: front left with back right.
    Pair(Joint("LegF", "Body", {1.2f, -0.5f, 2.0f}, Role::Leg), 0.5f),
    Pair(Mesh("UpperF", "LegF", Capsule, {0, -0.9f, 0}, {1.5f, 1.2f, 1.6f})),
    Pair(Mesh("PawF", "LegF", Box, {0, -2.6f, 0.3f}, {1.5f, 0.6f, 1.9f}, Dark)),
    Pair(Joint("LegB", "Body", {1.2f, -0.5f, -2.0f}, Role::Leg, 0.5f), 0.5f),
    Pair(Mesh("UpperB", "LegB", Capsule, {0, -0.9f, 0}, {1.6f, 1.2f, 1.7f})),
    Pair(Mesh("PawB", "LegB", Box, {0, -2.6f, 0.3f}, {1.5f, 0.6f, 1.9f}, Dark)),

    Joint("Tail", "Body", {0, 0.9f, -3.2f}, Role::Tail, 0, 0.6f),
    Mesh("Stub", "Tail", Sphere, {0, 0, -0.2f}, {0.9f, 0.9f, 0.9f}),
};

}  // namespace

engine::Object& BuildBear(engine::World& world, int variant, engine::Object* parent) {
  return Build(world, {"Bear", kParts, kPlayerTag}, PickVariant(kPalettes, variant), parent);
}

}  // namespace scenes::models
