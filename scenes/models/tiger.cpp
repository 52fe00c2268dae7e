// The tiger: four legs, a long tail curling up, orange with black stripe bands and a white belly.
#include "scenes/models/detail/parts.h"
#include "scenes/models/models.h"

namespace scenes::models {
namespace {

using namespace detail;
using enum Shape;
using enum Paint;

// Slots: Base coat, Second unused, Dark stripes and nose, Accent mouth, Light belly, ruff and paws, Eye.
const Palette kPalettes[] = {
    {Rgb(236, 128, 28), Rgb(0, 0, 0), Rgb(24, 20, 20), Rgb(190, 90, 90), Rgb(246, 240, 228), Rgb(40, 30, 10)},
    {Rgb(238, 234, 226), Rgb(0, 0, 0), Rgb(48, 48, 58), Rgb(190, 110, 110), Rgb(255, 255, 255),
     Rgb(40, 70, 120)},
    {Rgb(232, 188, 92), Rgb(0, 0, 0), Rgb(150, 94, 40), Rgb(190, 90, 90), Rgb(250, 240, 215),
     Rgb(40, 30, 10)},
    {Rgb(62, 56, 62), Rgb(0, 0, 0), Rgb(14, 14, 14), Rgb(150, 70, 70), Rgb(122, 116, 122), Rgb(200, 170, 20)},
};

const PartEntry kParts[] = {
    Joint("Body", "", {0, 3.3f, 0}, Role::Body, 0, 0.8f),
    Mesh("Torso", "Body", Box, {0, 0, 0}, {2.4f, 2.3f, 5.8f}),
    Mesh("Chest", "Body", Sphere, {0, 0.1f, 2.4f}, {2.6f, 2.6f, 2.4f}),
    Mesh("Haunch", "Body", Box, {0, 0.08f, -2.75f}, {2.45f, 2.4f, 1.3f}),
    Mesh("Belly", "Body", Box, {0, -1.0f, 0}, {2.0f, 0.5f, 5.2f}, Light),
    Mesh("StripeA", "Body", Box, {0, 0.02f, 1.8f}, {2.5f, 2.4f, 0.34f}, Dark),
    Mesh("StripeB", "Body", Box, {0, 0.02f, 0.85f}, {2.5f, 2.4f, 0.26f}, Dark),
    Mesh("StripeC", "Body", Box, {0, 0.02f, -0.1f}, {2.5f, 2.4f, 0.36f}, Dark),
    Mesh("StripeD", "Body", Box, {0, 0.02f, -1.0f}, {2.5f, 2.4f, 0.26f}, Dark),
    Mesh("StripeE", "Body", Box, {0, 0.02f, -1.85f}, {2.5f, 2.4f, 0.32f}, Dark),
    Pair(Mesh("StripeRump", "Body", Box, {0.65f, 0.1f, -2.75f}, {0.3f, 2.46f, 1.36f}, Dark)),

    Joint("Head", "Body", {0, 1.0f, 3.4f}, Role::Head),
    Mesh("Skull", "Head", Box, {0, 0.2f, 0.5f}, {2.0f, 1.8f, 1.7f}),
    Mesh("Cheeks", "Head", Box, {0, -0.25f, 0.6f}, {2.3f, 1.0f, 1.3f}, Light),
    Mesh("Muzzle", "Head", Box, {0, -0.35f, 1.45f}, {1.2f, 0.8f, 0.8f}, Light),
    Mesh("Nose", "Head", Box, {0, 0, 1.86f}, {0.46f, 0.3f, 0.2f}, Dark),
    Pair(Mesh("Ear", "Head", Cone, {0.7f, 1.25f, 0.3f}, {0.55f, 0.6f, 0.3f})),
    Pair(Mesh("Eye", "Head", Sphere, {0.5f, 0.55f, 1.35f}, {0.26f, 0.26f, 0.26f}, Eye)),
    Mesh("HeadStripe", "Head", Box, {0, 1.12f, 0.6f}, {0.26f, 0.06f, 1.2f}, Dark),
    Pair(Mesh("CheekStripe", "Head", Box, {1.16f, -0.2f, 0.6f}, {0.05f, 0.16f, 0.9f}, Dark)),
    Joint("Jaw", "Head", {0, -0.75f, 1.0f}, Role::Jaw),
    Mesh("LowerJaw", "Jaw", Box, {0, -0.1f, 0.35f}, {1.0f, 0.35f, 0.9f}, Light),
    Joint(kCarryPoint, "Jaw", {0, 0, 1.0f}),

    Pair(Joint("LegF", "Body", {0.8f, -0.6f, 2.2f}, Role::Leg), 0.5f),
    Pair(Mesh("UpperF", "LegF", Box, {0, -1.1f, 0}, {0.85f, 2.4f, 1.0f})),
    Pair(Mesh("StripeF", "LegF", Box, {0, -1.2f, 0}, {0.9f, 0.22f, 1.05f}, Dark)),
    Pair(Mesh("PawF", "LegF", Box, {0, -2.45f, 0.25f}, {1.0f, 0.5f, 1.3f}, Light)),
    Pair(Joint("LegB", "Body", {0.8f, -0.6f, -2.2f}, Role::Leg, 0.5f), 0.5f),
    Pair(Mesh("UpperB", "LegB", Box, {0, -1.1f, -0.1f}, {1.0f, 2.4f, 1.2f})),
    Pair(Mesh("StripeB", "LegB", Box, {0, -1.0f, -0.1f}, {1.05f, 0.22f, 1.25f}, Dark)),
    Pair(Mesh("PawB", "LegB", Box, {0, -2.45f, 0.2f}, {1.0f, 0.5f, 1.3f}, Light)),

    // The tail leaves the rump almost level, then curls up to a dark tip.
    Joint("Tail1", "Body", {0, 0.8f, -3.35f}, Role::Tail),
    Mesh("TailA", "Tail1", Cylinder, {0, 0.28f, -1.06f}, {0.45f, 2.2f, 0.45f}, Base, {-75, 0, 0}),
    Joint("Tail2", "Tail1", {0, 0.57f, -2.12f}, Role::Tail, -0.15f),
    Mesh("TailB", "Tail2", Cylinder, {0, 0.78f, -0.45f}, {0.4f, 1.8f, 0.4f}, Base, {-30, 0, 0}),
    Mesh("TailTip", "Tail2", Cylinder, {0, 1.82f, -1.05f}, {0.42f, 0.6f, 0.42f}, Dark, {-30, 0, 0}),
};

}  // namespace

engine::Object& BuildTiger(engine::World& world, int variant, engine::Object* parent) {
  return Build(world, {"Tiger", kParts, kPlayerTag}, PickVariant(kPalettes, variant), parent);
}

}  // namespace scenes::models
