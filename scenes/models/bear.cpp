// The bear: a heavy barrel on four thick legs that lumbers (its body rolls with each step), a
// shoulder hump higher than the rump, a broad head with big round ears and a long muzzle, clawed
// forepaws, pale pads under the hind paws and a stub of a tail: from behind, the ears over the hump,
// the thick legs apart and the pads as the paws lift.
// Variants: the grizzly with its pale-tipped hump; the panda with its black patches chewing bamboo;
// the armoured polar bear with claw-mark stripes; the royal black bear with a gold chest crescent,
// a red cape and the crown.
#include "scenes/models/detail/parts.h"
#include "scenes/models/models.h"

namespace scenes::models {
namespace {

using namespace detail;
using enum Shape;
using enum Paint;

// Slots: Base fur, Second legs and ears (the panda's patches), Dark nose and the polar bear's
// stripes, Accent muzzle and pads, Light the shoulder hump, Eye iris.
const Palette kPalettes[] = {
    // Grizzly.
    {Rgb(122, 80, 46), Rgb(84, 54, 32), Rgb(30, 22, 18), Rgb(196, 156, 110), Rgb(178, 136, 92),
     Rgb(150, 90, 30)},
    // Panda.
    {Rgb(244, 242, 236), Rgb(30, 30, 32), Rgb(18, 18, 20), Rgb(236, 232, 224), Rgb(30, 30, 32),
     Rgb(120, 80, 40)},
    // Polar bear.
    {Rgb(238, 236, 228), Rgb(220, 226, 234), Rgb(28, 28, 32), Rgb(226, 222, 210), Rgb(246, 244, 236),
     Rgb(40, 90, 160)},
    // Royal black bear.
    {Rgb(44, 38, 40), Rgb(34, 30, 32), Rgb(12, 10, 10), Rgb(170, 134, 96), Rgb(52, 46, 48),
     Rgb(200, 140, 30)},
};

constexpr std::uint8_t kPanda = 1u << 1;
constexpr std::uint8_t kPolar = 1u << 2;
constexpr std::uint8_t kRoyal = kKingVariant;

const PartEntry kParts[] = {
    Joint("Body", "", {0, 3.5f, 0}, Role::Body, 0, 1.6f),
    Mesh("Torso", "Body", Capsule, {0, 0.2f, -0.3f}, {3.4f, 2.9f, 3.3f}, Base, {90, 0, 0}),
    Mesh("Hump", "Body", Sphere, {0, 1.2f, 1.5f}, {3.4f, 2.5f, 3.0f}, Light),
    Mesh("Rump", "Body", Sphere, {0, 0.45f, -2.4f}, {3.1f, 2.9f, 2.6f}),
    Mesh("Tail", "Body", Sphere, {0, 1.1f, -3.75f}, {0.9f, 0.9f, 0.8f}),
    // The polar bear's war paint: three claw marks slashed across each haunch.
    Only(kPolar,
         Pair(Mesh("Claw1", "Body", Capsule, {1.5f, 0.9f, -1.4f}, {0.14f, 0.8f, 0.22f}, Dark, {40, 0, -12}))),
    Only(kPolar, Pair(Mesh("Claw2", "Body", Capsule, {1.58f, 0.55f, -1.75f}, {0.14f, 0.8f, 0.22f}, Dark,
                           {40, 0, -12}))),
    Only(kPolar,
         Pair(Mesh("Claw3", "Body", Capsule, {1.6f, 0.2f, -2.1f}, {0.14f, 0.8f, 0.22f}, Dark, {40, 0, -12}))),
    // Armour: a plate over the hump, pauldrons on the shoulders.
    Only(kPolar, Mesh("Plate", "Body", Sphere, {0, 1.65f, 1.2f}, {3.1f, 1.6f, 2.8f}, Steel, {-12, 0, 0})),
    Only(kPolar, Pair(Mesh("Pauldron", "Body", Sphere, {1.55f, 1.1f, 1.9f}, {1.3f, 1.1f, 1.7f}, Steel))),
    Only(kPolar, Mesh("PlateSpike", "Body", Cone, {0, 2.55f, 1.0f}, {0.5f, 1.0f, 0.5f}, Steel, {-15, 0, 0})),
    // The royal cape, draped over the back from the hump to the rump.
    Only(kRoyal, Mesh("Cape", "Body", Sphere, {0, 1.05f, -0.9f}, {3.75f, 2.6f, 5.0f}, Gem, {4, 0, 0})),
    Only(kRoyal, Mesh("Crescent", "Body", Sphere, {0, -0.1f, 2.9f}, {2.0f, 0.9f, 0.6f}, Gold, {-20, 0, 0})),
    // The panda's black shoulder band.
    Only(kPanda, Mesh("Band", "Body", Cylinder, {0, 0.6f, 1.2f}, {3.5f, 1.2f, 3.3f}, Second, {80, 0, 0})),

    Joint("Head", "Body", {0, 1.3f, 3.45f}, Role::Head),
    Mesh("Skull", "Head", Sphere, {0, 0.15f, 0.6f}, {2.6f, 2.3f, 2.4f}),
    Mesh("Muzzle", "Head", Capsule, {0, -0.35f, 1.8f}, {1.3f, 0.78f, 1.1f}, Accent, {90, 0, 0}),
    Mesh("Nose", "Head", Sphere, {0, -0.05f, 2.55f}, {0.66f, 0.46f, 0.4f}, Dark),
    Pair(Mesh("Ear", "Head", Sphere, {0.92f, 1.28f, 0.25f}, {1.0f, 1.0f, 0.45f}, Second)),
    Pair(Mesh("InnerEar", "Head", Sphere, {0.92f, 1.26f, 0.42f}, {0.55f, 0.55f, 0.2f}, Accent)),
    Only(kPanda, Pair(Mesh("Patch", "Head", Sphere, {0.58f, 0.42f, 1.5f}, {0.72f, 0.56f, 0.36f}, Second,
                           {0, 0, 25}))),
    Pair(Mount("Eye", "Head", {0.58f, 0.48f, 1.62f}, 0.32f, {0, 20, 0})),
    Only(kPolar, Mesh("Helmet", "Head", Sphere, {0, 0.75f, 0.45f}, {2.5f, 1.5f, 2.3f}, Steel)),
    Only(kPolar, Mesh("HelmetSpike", "Head", Cone, {0, 1.55f, 0.45f}, {0.45f, 0.9f, 0.45f}, Steel)),
    Mount("Crown", "Head", {0, 1.3f, 0.55f}, 1.35f),
    Joint("Jaw", "Head", {0, -0.75f, 1.1f}, Role::Jaw),
    Mesh("LowerJaw", "Jaw", Sphere, {0, -0.05f, 0.6f}, {1.0f, 0.45f, 1.2f}, Accent),
    Pair(Mesh("Fang", "Jaw", Cone, {0.3f, 0.22f, 1.0f}, {0.18f, 0.36f, 0.18f}, Ivory)),
    Only(kPanda, Mesh("Bamboo", "Jaw", Cylinder, {0, 0.15f, 0.9f}, {0.26f, 5.2f, 0.26f}, Leaf, {0, 15, 90})),
    Only(kPanda, Pair(Mesh("BambooLeaf", "Jaw", Sphere, {2.3f, 0.5f, 0.55f}, {1.2f, 0.14f, 0.45f}, Leaf,
                           {0, -30, 20}))),
    Joint(kCarryPoint, "Jaw", {0, 0, 1.6f}),

    // Diagonal pairs step together: front left with back right.
    Planted(Pair(Joint("LegF", "Body", {1.25f, -0.6f, 2.0f}, Role::Leg), 0.5f)),
    Pair(Mesh("ForeLeg", "LegF", Capsule, {0, -1.1f, 0}, {1.5f, 1.15f, 1.6f}, Second)),
    Pair(Mesh("PawF", "LegF", Sphere, {0, -2.6f, 0.3f}, {1.6f, 0.65f, 2.0f}, Second)),
    Pair(Mesh("Claw", "LegF", Cone, {0.38f, -2.72f, 1.3f}, {0.22f, 0.5f, 0.22f}, Ivory, {95, 0, 0})),
    Pair(Mesh("ClawB", "LegF", Cone, {-0.3f, -2.72f, 1.3f}, {0.22f, 0.5f, 0.22f}, Ivory, {95, 0, 0})),
    Planted(Pair(Joint("LegB", "Body", {1.25f, -0.4f, -2.3f}, Role::Leg, 0.5f), 0.5f)),
    Pair(Mesh("Thigh", "LegB", Sphere, {0.1f, -0.6f, 0}, {1.8f, 2.5f, 2.3f}, Second)),
    Pair(Mesh("Shank", "LegB", Capsule, {0, -1.9f, 0.05f}, {1.4f, 0.95f, 1.5f}, Second)),
    Pair(Mesh("PawB", "LegB", Sphere, {0, -2.8f, 0.3f}, {1.6f, 0.65f, 2.0f}, Second)),
    Pair(Mesh("Pad", "LegB", Sphere, {0, -2.78f, -0.62f}, {1.15f, 0.5f, 0.3f}, Accent)),
};

}  // namespace

engine::Object& BuildBear(engine::World& world, int variant, engine::Object* parent) {
  return BuildVariant(world, {"Bear", kParts, kPlayerTag, {kEyeParts, kCrownParts}}, kPalettes, variant,
                      parent);
}

}  // namespace scenes::models
