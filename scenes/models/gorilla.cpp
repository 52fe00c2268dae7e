// The gorilla: knuckle-walking on planted fists, broad shoulders over narrow hips, arms far longer
// than the legs, a peaked crown over a heavy brow, dark fur with a lighter face and chest.
// Variants: the blackback; the silverback with its silver saddle and mane and a red headband; the golden
// one with striped forearms and spiked steel pauldrons; the royal one with a pale chest, gold
// bracelets, a gold chain and the crown.
#include "scenes/models/detail/parts.h"
#include "scenes/models/models.h"

namespace scenes::models {
namespace {

using namespace detail;
using enum Shape;
using enum Paint;

// Slots: Base fur, Second face and chest, Dark brow, hands, feet and stripes, Accent back, hips
// and thighs (the silverback's saddle), Light headband and chest patches, Eye iris.
const Palette kPalettes[] = {
    // Blackback.
    {Rgb(62, 58, 70), Rgb(126, 110, 100), Rgb(30, 30, 34), Rgb(96, 90, 102), Rgb(126, 110, 100),
     Rgb(110, 62, 24)},
    // Silverback.
    {Rgb(60, 60, 68), Rgb(118, 106, 98), Rgb(24, 24, 28), Rgb(206, 206, 212), Rgb(200, 36, 40),
     Rgb(110, 62, 24)},
    // Golden.
    {Rgb(200, 148, 70), Rgb(238, 206, 152), Rgb(90, 56, 24), Rgb(212, 164, 88), Rgb(238, 206, 152),
     Rgb(60, 120, 60)},
    // Royal chestnut.
    {Rgb(112, 58, 34), Rgb(220, 186, 140), Rgb(44, 24, 14), Rgb(112, 58, 34), Rgb(236, 210, 170),
     Rgb(210, 150, 30)},
};

constexpr std::uint8_t kSilver = 1u << 1;
constexpr std::uint8_t kGolden = 1u << 2;
constexpr std::uint8_t kRoyal = kKingVariant;

const PartEntry kParts[] = {
    Joint("Body", "", {0, 3.4f, 0}, Role::Body, 0, 0.8f),
    Mesh("Torso", "Body", Sphere, {0, 1.8f, 0.5f}, {4.6f, 4.6f, 3.4f}, Base, {35, 0, 0}),
    Mesh("Back", "Body", Sphere, {0, 2.45f, -0.05f}, {4.4f, 2.7f, 3.1f}, Accent, {35, 0, 0}),
    Mesh("Chest", "Body", Sphere, {0, 1.7f, 1.95f}, {2.8f, 2.8f, 1.2f}, Second, {35, 0, 0}),
    Mesh("Hips", "Body", Sphere, {0, 0.1f, -0.6f}, {2.4f, 2.2f, 2.4f}, Accent),
    // The silverback's mane of long silver fur over the shoulders.
    Only(kSilver, Mesh("Mane", "Body", Sphere, {0, 3.55f, 0.3f}, {5.0f, 2.4f, 3.2f}, Accent, {20, 0, 0})),
    Only(kRoyal,
         Pair(Mesh("Pec", "Body", Sphere, {0.75f, 2.3f, 2.2f}, {1.5f, 1.4f, 0.8f}, Light, {35, 0, 0}))),
    Only(kRoyal, Mesh("Chain", "Body", Cylinder, {0, 3.3f, 1.35f}, {3.0f, 0.3f, 2.3f}, Gold, {40, 0, 0})),
    Only(kRoyal, Mesh("Medal", "Body", Cylinder, {0, 2.6f, 2.45f}, {0.8f, 0.15f, 0.8f}, Gold, {110, 0, 0})),

    Joint("Head", "Body", {0, 3.8f, 2.2f}, Role::Head),
    Mesh("Skull", "Head", Sphere, {0, 0.25f, 0.3f}, {2.1f, 2.3f, 2.0f}),
    Mesh("Crest", "Head", Sphere, {0, 0.75f, -0.1f}, {1.4f, 2.2f, 1.8f}, Base, {-30, 0, 0}),
    Mesh("Face", "Head", Sphere, {0, -0.1f, 0.95f}, {1.4f, 1.4f, 0.8f}, Second),
    Mesh("Brow", "Head", Capsule, {0, 0.5f, 1.05f}, {0.5f, 0.85f, 0.6f}, Dark, {0, 0, 90}),
    Pair(Mesh("Ear", "Head", Sphere, {0.95f, 0.25f, 0.2f}, {0.3f, 0.5f, 0.45f}, Second)),
    Pair(Mount("Eye", "Head", {0.33f, 0.22f, 1.28f}, 0.24f, {0, 10, 0})),
    Mesh("Muzzle", "Head", Sphere, {0, -0.45f, 1.2f}, {1.05f, 0.72f, 0.65f}, Second),
    Pair(Mesh("Nostril", "Head", Sphere, {0.17f, -0.3f, 1.5f}, {0.2f, 0.16f, 0.12f}, Dark)),
    Pair(Mesh("Canine", "Head", Cone, {0.28f, -0.78f, 1.32f}, {0.14f, 0.3f, 0.14f}, Ivory, {180, 0, 0})),
    Only(kSilver,
         Mesh("Headband", "Head", Cylinder, {0, 0.62f, 0.25f}, {2.05f, 0.34f, 2.0f}, Light, {-12, 0, 0})),
    Only(kSilver,
         Pair(Mesh("BandTail", "Head", Box, {0.3f, 0.1f, -1.4f}, {0.24f, 0.26f, 1.9f}, Light, {-40, 18, 0}))),
    Mount("Crown", "Head", {0, 1.75f, 0.1f}, 1.75f, {-12, 0, 0}),
    Joint("Jaw", "Head", {0, -0.6f, 0.9f}, Role::Jaw, 0, 0.5f),
    Mesh("Chin", "Jaw", Sphere, {0, -0.15f, 0.25f}, {0.9f, 0.5f, 0.6f}, Second),

    // Arms walk as front legs on their knuckles, diagonal with the legs; the attack raises them.
    Planted(Pair(Joint("Arm", "Body", {2.3f, 3.0f, 1.6f}, Role::Arm), 0.5f)),
    Pair(Mesh("Shoulder", "Arm", Sphere, {-0.3f, -0.2f, 0}, {2.3f, 2.2f, 2.2f})),
    Pair(Mesh("UpperArm", "Arm", Capsule, {0.1f, -1.4f, 0}, {1.3f, 1.5f, 1.3f})),
    Pair(Mesh("Forearm", "Arm", Capsule, {0.15f, -3.9f, 0.2f}, {1.1f, 1.3f, 1.1f})),
    Pair(Mesh("Fist", "Arm", Sphere, {0.15f, -5.7f, 0.3f}, {1.3f, 1.3f, 1.5f}, Dark)),
    Pair(Mesh("Knuckles", "Arm", Capsule, {0.15f, -6.05f, 0.75f}, {0.4f, 0.55f, 0.4f}, Dark, {0, 0, 90})),
    Only(kGolden, Pair(Mesh("StripeA", "Arm", Cylinder, {0.15f, -3.3f, 0.18f}, {1.2f, 0.28f, 1.2f}, Dark))),
    Only(kGolden, Pair(Mesh("StripeB", "Arm", Cylinder, {0.15f, -4.3f, 0.22f}, {1.15f, 0.28f, 1.15f}, Dark))),
    Only(kGolden, Pair(Mesh("Pauldron", "Arm", Sphere, {-0.2f, 0.3f, 0}, {2.4f, 1.3f, 2.4f}, Steel))),
    Only(kGolden,
         Pair(Mesh("PauldronSpike", "Arm", Cone, {0.2f, 1.4f, 0}, {0.7f, 1.7f, 0.7f}, Steel, {0, 0, -25}))),
    Only(kRoyal, Pair(Mesh("Bracelet", "Arm", Cylinder, {0.15f, -4.8f, 0.25f}, {1.25f, 0.4f, 1.25f}, Gold))),
    Joint(kCarryPoint, "ArmR", {0.15f, -5.2f, 1.2f}),

    Planted(Pair(Joint("Leg", "Body", {1.0f, -0.2f, -0.8f}, Role::Leg, 0.5f), 0.5f)),
    Pair(Mesh("Thigh", "Leg", Capsule, {0.1f, -0.8f, 0.1f}, {1.5f, 1.0f, 1.5f}, Accent)),
    Pair(Mesh("Shin", "Leg", Capsule, {0.1f, -2.0f, 0.2f}, {1.1f, 0.8f, 1.1f})),
    Pair(Mesh("Foot", "Leg", Capsule, {0.1f, -2.95f, 0.5f}, {1.2f, 0.95f, 0.5f}, Dark, {90, 0, 0})),
};

}  // namespace

engine::Object& BuildGorilla(engine::World& world, int variant, engine::Object* parent) {
  return BuildVariant(world, {"Gorilla", kParts, kPlayerTag, {kEyeParts, kCrownParts}}, kPalettes, variant,
                      parent);
}

}  // namespace scenes::models
