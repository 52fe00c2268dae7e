// The tiger: a long, low cat. Deep chest and high shoulders, a heavy haunch, a big round head with
// white cheek ruffs, fangs and black-backed ears, stripes that wrap round the trunk and the legs,
// clawed forepaws, and a long ringed tail that hangs behind the hocks and curls up at the tip.
// Variants: the Bengal; the white sabre-tooth with a ridge of ice spikes; the golden maned one with rosette
// spots instead of stripes; the royal midnight one with gold stripes, a gold collar and the crown.
#include "scenes/models/detail/parts.h"
#include "scenes/models/models.h"

namespace scenes::models {
namespace {

using namespace detail;
using enum Shape;
using enum Paint;

// Slots: Base coat, Second ears and mane, Dark stripes and spots, Accent nose, Light belly, ruff and
// muzzle, Eye iris.
const Palette kPalettes[] = {
    // Bengal orange.
    {Rgb(232, 118, 26), Rgb(30, 24, 22), Rgb(26, 20, 18), Rgb(196, 110, 100), Rgb(246, 240, 228),
     Rgb(200, 170, 40)},
    // White, with grey-brown stripes and blue eyes.
    {Rgb(236, 232, 224), Rgb(60, 56, 62), Rgb(58, 54, 64), Rgb(214, 150, 150), Rgb(255, 255, 255),
     Rgb(70, 140, 220)},
    // Golden, maned, spotted.
    {Rgb(226, 170, 80), Rgb(140, 76, 30), Rgb(96, 56, 24), Rgb(190, 120, 100), Rgb(250, 238, 210),
     Rgb(120, 170, 60)},
    // Royal midnight, gold stripes.
    {Rgb(52, 56, 84), Rgb(24, 24, 36), Rgb(236, 186, 60), Rgb(150, 110, 120), Rgb(196, 200, 222),
     Rgb(236, 186, 40)},
};

constexpr std::uint8_t kSabre = 1u << 1;
constexpr std::uint8_t kManed = 1u << 2;
constexpr std::uint8_t kStriped = 0xff & ~kManed;

// Stripes are flat rings a little wider than the trunk, tilted so they run down and back.
constexpr glm::vec3 kRing{2.46f, 0.3f, 2.56f};

const PartEntry kParts[] = {
    Joint("Body", "", {0, 3.6f, 0}, Role::Body, 0, 0.8f),
    Mesh("Torso", "Body", Capsule, {0, 0, -0.3f}, {2.3f, 3.2f, 2.4f}, Base, {90, 0, 0}),
    Mesh("Chest", "Body", Sphere, {0, 0.15f, 1.9f}, {2.6f, 2.8f, 2.8f}),
    Mesh("Haunch", "Body", Sphere, {0, 0.1f, -2.5f}, {2.5f, 2.6f, 2.6f}),
    Mesh("Belly", "Body", Capsule, {0, -0.55f, 0.2f}, {1.8f, 2.6f, 1.5f}, Light, {90, 0, 0}),
    Only(kStriped, Mesh("StripeA", "Body", Cylinder, {0, 0.05f, 0.75f}, kRing, Dark, {105, 0, 0})),
    Only(kStriped, Mesh("StripeB", "Body", Cylinder, {0, 0.05f, -0.2f}, kRing, Dark, {78, 0, 0})),
    Only(kStriped, Mesh("StripeC", "Body", Cylinder, {0, 0.05f, -1.15f}, kRing, Dark, {104, 0, 0})),
    Only(kStriped,
         Mesh("StripeD", "Body", Cylinder, {0, 0.1f, -1.95f}, {2.5f, 0.3f, 2.7f}, Dark, {80, 0, 0})),
    Only(kStriped,
         Mesh("StripeE", "Body", Cylinder, {0, 0.12f, -3.05f}, {2.42f, 0.26f, 2.56f}, Dark, {100, 0, 0})),
    // The maned one's rosettes, on the back and the flanks.
    Only(kManed,
         Pair(Mesh("SpotA", "Body", Sphere, {0.55f, 1.12f, 0.6f}, {0.7f, 0.3f, 0.7f}, Dark, {0, 0, -25}))),
    Only(kManed,
         Pair(Mesh("SpotB", "Body", Sphere, {0.6f, 1.1f, -1.3f}, {0.7f, 0.3f, 0.7f}, Dark, {0, 0, -25}))),
    Only(kManed, Pair(Mesh("SpotC", "Body", Sphere, {1.12f, 0.3f, -0.4f}, {0.3f, 0.7f, 0.7f}, Dark))),
    Only(kManed, Pair(Mesh("SpotD", "Body", Sphere, {1.15f, 0.4f, -2.3f}, {0.3f, 0.7f, 0.7f}, Dark))),
    // The sabre-tooth's ridge of ice spikes down the spine.
    Only(kSabre, Mesh("IceA", "Body", Cone, {0, 1.8f, 1.5f}, {0.7f, 2.3f, 1.1f}, Ice, {-20, 0, 0})),
    Only(kSabre, Mesh("IceB", "Body", Cone, {0, 1.9f, 0.2f}, {0.75f, 2.6f, 1.2f}, Ice, {-22, 0, 0})),
    Only(kSabre, Mesh("IceC", "Body", Cone, {0, 1.8f, -1.1f}, {0.7f, 2.3f, 1.1f}, Ice, {-24, 0, 0})),
    Only(kSabre, Mesh("IceD", "Body", Cone, {0, 1.6f, -2.4f}, {0.6f, 1.8f, 0.9f}, Ice, {-26, 0, 0})),
    Only(kKingVariant,
         Mesh("Collar", "Body", Cylinder, {0, 0.75f, 2.7f}, {2.3f, 0.4f, 2.3f}, Gold, {70, 0, 0})),

    Joint("Head", "Body", {0, 1.0f, 3.4f}, Role::Head),
    Mesh("Skull", "Head", Sphere, {0, 0.3f, 0.5f}, {2.8f, 2.5f, 2.5f}),
    Mesh("Ruff", "Head", Sphere, {0, -0.3f, 0.3f}, {3.4f, 1.6f, 1.7f}, Light),
    Mesh("Muzzle", "Head", Sphere, {0, -0.35f, 1.7f}, {1.6f, 1.05f, 1.2f}, Light),
    Mesh("Nose", "Head", Sphere, {0, 0.05f, 2.25f}, {0.6f, 0.36f, 0.34f}, Accent),
    Only(kStriped, Mesh("Brow", "Head", Box, {0, 1.5f, 0.5f}, {0.34f, 0.12f, 1.0f}, Dark)),
    Only(kStriped,
         Pair(Mesh("Cheek", "Head", Box, {1.32f, 0.3f, 0.5f}, {0.12f, 0.2f, 0.8f}, Dark, {0, 10, 20}))),
    Pair(Mesh("Ear", "Head", Sphere, {0.9f, 1.45f, 0}, {0.8f, 0.84f, 0.32f}, Second, {0, 0, -18})),
    Pair(Mount("Eye", "Head", {0.66f, 0.68f, 1.5f}, 0.36f, {0, 22, 0})),
    Pair(Mesh("Fang", "Head", Cone, {0.36f, -0.82f, 2.0f}, {0.2f, 0.45f, 0.2f}, Ivory, {180, 0, 0})),
    Only(kSabre,
         Pair(Mesh("Sabre", "Head", Cone, {0.42f, -1.35f, 1.9f}, {0.3f, 1.5f, 0.3f}, Ivory, {172, 0, 0}))),
    // The mane: a thick ring of fur behind the face and over the crown.
    Only(kManed, Mesh("Mane", "Head", Sphere, {0, 0.2f, -0.15f}, {4.2f, 4.0f, 2.2f}, Second)),
    Only(kManed, Mesh("ManeTop", "Head", Sphere, {0, 1.5f, -0.4f}, {2.8f, 1.6f, 2.6f}, Second, {-20, 0, 0})),
    Only(kManed, Mesh("ManeChin", "Head", Sphere, {0, -1.3f, 0.3f}, {2.2f, 1.6f, 1.6f}, Second)),
    Mount("Crown", "Head", {0, 1.6f, 0.35f}, 1.45f, {-8, 0, 0}),
    Joint("Jaw", "Head", {0, -0.8f, 1.1f}, Role::Jaw),
    Mesh("LowerJaw", "Jaw", Sphere, {0, -0.05f, 0.55f}, {1.3f, 0.48f, 1.3f}, Light),
    Joint(kCarryPoint, "Jaw", {0, 0, 1.2f}),

    // Diagonal pairs step together: front left with back right.
    Planted(Pair(Joint("LegF", "Body", {0.85f, -0.5f, 2.0f}, Role::Leg), 0.5f)),
    Pair(Mesh("ForeLeg", "LegF", Capsule, {0, -1.3f, 0}, {0.95f, 1.25f, 1.05f})),
    Only(kStriped, Pair(Mesh("StripeF", "LegF", Cylinder, {0, -1.2f, 0}, {1.0f, 0.22f, 1.1f}, Dark))),
    Pair(Mesh("PawF", "LegF", Sphere, {0, -2.85f, 0.2f}, {1.1f, 0.5f, 1.3f})),
    Pair(Mesh("Claw", "LegF", Cone, {0.25f, -2.95f, 0.9f}, {0.16f, 0.4f, 0.16f}, Ivory, {100, 0, 0})),
    Pair(Mesh("ClawB", "LegF", Cone, {-0.2f, -2.95f, 0.9f}, {0.16f, 0.4f, 0.16f}, Ivory, {100, 0, 0})),
    Planted(Pair(Joint("LegB", "Body", {0.85f, -0.3f, -2.5f}, Role::Leg, 0.5f), 0.5f)),
    Pair(Mesh("Thigh", "LegB", Sphere, {0.05f, -0.6f, 0.1f}, {1.2f, 2.3f, 1.9f})),
    Pair(Mesh("Shank", "LegB", Capsule, {0, -1.95f, -0.25f}, {0.8f, 0.95f, 0.9f}, Base, {-12, 0, 0})),
    Only(kStriped, Pair(Mesh("StripeB", "LegB", Cylinder, {0, -1.85f, -0.23f}, {0.86f, 0.22f, 0.96f}, Dark,
                             {-12, 0, 0}))),
    Pair(Mesh("PawB", "LegB", Sphere, {0, -3.05f, 0.05f}, {1.1f, 0.5f, 1.3f})),

    // The tail leaves the rump sloping down, hangs behind the hocks and turns up at a dark tip.
    Joint("Tail1", "Body", {0, 0.7f, -3.5f}, Role::Tail),
    Mesh("TailA", "Tail1", Capsule, {0, -0.97f, -0.26f}, {0.52f, 1.0f, 0.52f}, Base, {15, 0, 0}),
    Only(kStriped,
         Mesh("TailRingA", "Tail1", Cylinder, {0, -1.1f, -0.3f}, {0.58f, 0.25f, 0.58f}, Dark, {15, 0, 0})),
    Joint("Tail2", "Tail1", {0, -1.93f, -0.52f}, Role::Tail, -0.15f),
    Mesh("TailB", "Tail2", Capsule, {0, -0.61f, -0.43f}, {0.46f, 0.75f, 0.46f}, Base, {35, 0, 0}),
    Only(kStriped,
         Mesh("TailRing", "Tail2", Cylinder, {0, -0.58f, -0.41f}, {0.52f, 0.3f, 0.52f}, Dark, {35, 0, 0})),
    Joint("Tail3", "Tail2", {0, -1.0f, -1.0f}, Role::Tail, -0.3f),
    Mesh("TailC", "Tail3", Capsule, {0, 0, -0.55f}, {0.44f, 0.6f, 0.44f}, Base, {100, 0, 0}),
    Mesh("TailTip", "Tail3", Capsule, {0, 0.25f, -1.35f}, {0.46f, 0.45f, 0.46f}, Dark, {130, 0, 0}),
};

}  // namespace

engine::Object& BuildTiger(engine::World& world, int variant, engine::Object* parent) {
  return BuildVariant(world, {"Tiger", kParts, kPlayerTag, {kEyeParts, kCrownParts}}, kPalettes, variant,
                      parent);
}

}  // namespace scenes::models
