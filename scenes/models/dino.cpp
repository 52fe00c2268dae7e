// The dino: a T-rex-like biped. A big head with a jaw that opens on two rows of teeth, tiny clawed
// arms, strong planted legs, a thick tail that counterbalances the head.
// Variants: the green hatchling with a low ridge of spines; the rust raptor with spots and a row of
// tall back plates; the blue horned one with stripes and three horns; the royal purple one with
// gold spots, a spiked collar and the crown.
#include "scenes/models/detail/parts.h"
#include "scenes/models/models.h"

namespace scenes::models {
namespace {

using namespace detail;
using enum Shape;
using enum Paint;

// Slots: Base hide, Second belly, Dark spines and pattern, Accent mouth, Light plates and horns,
// Eye iris.
const Palette kPalettes[] = {
    {Rgb(74, 140, 60), Rgb(206, 198, 128), Rgb(36, 76, 34), Rgb(170, 40, 40), Rgb(120, 170, 80),
     Rgb(236, 196, 40)},
    {Rgb(160, 76, 44), Rgb(226, 186, 132), Rgb(70, 34, 22), Rgb(160, 35, 35), Rgb(232, 168, 52),
     Rgb(250, 210, 60)},
    {Rgb(70, 104, 150), Rgb(196, 206, 218), Rgb(30, 40, 70), Rgb(170, 40, 50), Rgb(238, 232, 214),
     Rgb(240, 130, 40)},
    {Rgb(104, 58, 150), Rgb(226, 196, 110), Rgb(230, 180, 50), Rgb(175, 40, 60), Rgb(230, 180, 50),
     Rgb(90, 230, 120)},
};

constexpr std::uint8_t kHatchling = 1u << 0;
constexpr std::uint8_t kRaptor = 1u << 1;
constexpr std::uint8_t kHorned = 1u << 2;
constexpr std::uint8_t kRoyal = kKingVariant;
constexpr std::uint8_t kSpined = kHatchling | kHorned | kRoyal;

const PartEntry kParts[] = {
    Joint("Body", "", {0, 4.2f, 0}, Role::Body),
    Mesh("Torso", "Body", Sphere, {0, 0.6f, 0.2f}, {2.8f, 3.0f, 5.2f}, Base, {-12, 0, 0}),
    Mesh("Belly", "Body", Sphere, {0, -0.1f, 0.9f}, {2.3f, 2.4f, 3.6f}, Second),
    Mesh("Neck", "Body", Sphere, {0, 1.9f, 2.3f}, {1.9f, 2.6f, 2.0f}, Base, {25, 0, 0}),
    Only(kSpined, Mesh("SpineA", "Body", Cone, {0, 2.2f, 0.9f}, {0.65f, 1.3f, 0.9f}, Dark, {-15, 0, 0})),
    Only(kSpined, Mesh("SpineB", "Body", Cone, {0, 2.2f, -0.4f}, {0.65f, 1.3f, 0.9f}, Dark, {-20, 0, 0})),
    Only(kSpined, Mesh("SpineC", "Body", Cone, {0, 1.8f, -1.6f}, {0.6f, 1.1f, 0.8f}, Dark, {-25, 0, 0})),
    // The raptor's plates: thin and tall, they stand out from behind and in profile.
    Only(kRaptor, Mesh("PlateA", "Body", Cone, {0, 2.9f, 1.0f}, {0.45f, 3.0f, 2.2f}, Light, {-10, 0, 0})),
    Only(kRaptor, Mesh("PlateB", "Body", Cone, {0, 2.9f, -0.6f}, {0.45f, 3.2f, 2.3f}, Light, {-16, 0, 0})),
    Only(kRaptor, Mesh("PlateC", "Body", Cone, {0, 2.2f, -2.0f}, {0.4f, 2.5f, 1.9f}, Light, {-24, 0, 0})),
    // Spots on the flanks and the back.
    Only(kRaptor | kRoyal,
         Pair(Mesh("SpotA", "Body", Sphere, {1.22f, 1.0f, 0.8f}, {0.34f, 0.85f, 0.95f}, Dark, {0, 0, 12}))),
    Only(kRaptor | kRoyal,
         Pair(Mesh("SpotB", "Body", Sphere, {1.18f, 0.2f, -0.9f}, {0.34f, 0.7f, 0.8f}, Dark, {0, 0, -6}))),
    Only(kRaptor | kRoyal,
         Pair(Mesh("SpotC", "Body", Sphere, {0.62f, 1.85f, -0.6f}, {0.8f, 0.32f, 0.9f}, Dark, {0, 0, -28}))),
    // The horned one's stripes: flat rings a little wider than the trunk.
    Only(kHorned, Mesh("StripeA", "Body", Cylinder, {0, 0.75f, 0.8f}, {2.95f, 0.4f, 3.1f}, Dark, {78, 0, 0})),
    Only(kHorned,
         Mesh("StripeB", "Body", Cylinder, {0, 0.6f, -0.4f}, {2.95f, 0.4f, 3.15f}, Dark, {78, 0, 0})),
    Only(kHorned, Mesh("StripeC", "Body", Cylinder, {0, 0.5f, -1.5f}, {2.6f, 0.4f, 2.8f}, Dark, {75, 0, 0})),

    // A round skull, a long rounded snout, brow ridges over the eyes.
    Joint("Head", "Body", {0, 3.0f, 2.8f}, Role::Head),
    Mesh("Skull", "Head", Sphere, {0, 0.5f, 0.8f}, {2.8f, 2.2f, 2.8f}),
    Mesh("Snout", "Head", Capsule, {0, 0.3f, 2.3f}, {1.65f, 1.35f, 1.3f}, Base, {90, 0, 0}),
    Pair(Mesh("Brow", "Head", Capsule, {0.75f, 1.35f, 1.45f}, {0.42f, 0.55f, 0.42f}, Dark, {80, 20, 0})),
    Only(kHatchling | kRaptor | kRoyal,
         Pair(Mesh("Horn", "Head", Cone, {0.82f, 1.65f, 1.0f}, {0.5f, 0.8f, 0.6f}, Dark, {-30, 0, 0}))),
    Only(kHorned, Pair(Mesh("BrowHorn", "Head", Cone, {0.75f, 2.0f, 1.5f}, {0.55f, 2.6f, 0.55f}, Light,
                            {-55, 0, 14}))),
    Only(kHorned,
         Mesh("NoseHorn", "Head", Cone, {0, 1.35f, 3.05f}, {0.55f, 1.5f, 0.55f}, Light, {-20, 0, 0})),
    Pair(Mount("Eye", "Head", {1.05f, 0.85f, 1.5f}, 0.5f, {0, 55, 0})),
    // Upper teeth along the snout's lower edge, lower ones along the jaw: they show as it opens.
    Pair(Mesh("ToothA", "Head", Cone, {0.62f, -0.45f, 3.1f}, {0.28f, 0.5f, 0.28f}, Ivory, {180, 0, 0})),
    Pair(Mesh("ToothB", "Head", Cone, {0.7f, -0.45f, 2.45f}, {0.3f, 0.55f, 0.3f}, Ivory, {180, 0, 0})),
    Pair(Mesh("ToothC", "Head", Cone, {0.72f, -0.42f, 1.8f}, {0.28f, 0.5f, 0.28f}, Ivory, {180, 0, 0})),
    Joint("Jaw", "Head", {0, -0.3f, 0.4f}, Role::Jaw),
    Mesh("LowerJaw", "Jaw", Capsule, {0, -0.3f, 1.7f}, {1.55f, 1.25f, 0.7f}, Base, {90, 0, 0}),
    Mesh("Tongue", "Jaw", Box, {0, 0.02f, 1.6f}, {1.1f, 0.12f, 2.1f}, Accent),
    Pair(Mesh("LowTooth", "Jaw", Cone, {0.55f, 0.2f, 2.3f}, {0.26f, 0.45f, 0.26f}, Ivory)),
    Pair(Mesh("LowToothB", "Jaw", Cone, {0.6f, 0.18f, 1.5f}, {0.26f, 0.4f, 0.26f}, Ivory)),
    Joint(kCarryPoint, "Jaw", {0, 0, 2.6f}),
    // The royal one's collar of spikes behind the head.
    Only(kRoyal,
         Pair(Mesh("Collar", "Head", Cone, {1.25f, 0.6f, -0.1f}, {0.5f, 1.4f, 0.5f}, Dark, {-20, 0, -60}))),
    Only(kRoyal,
         Pair(Mesh("CollarB", "Head", Cone, {0.7f, 1.3f, -0.35f}, {0.5f, 1.5f, 0.5f}, Dark, {-35, 0, -25}))),
    Mount("Crown", "Head", {0, 1.75f, 0.75f}, 1.5f, {-8, 0, 0}),

    Pair(Joint("Arm", "Body", {1.2f, 0.6f, 2.4f}, Role::Arm, 0, 0.6f), 0.5f),
    Pair(Mesh("UpperArm", "Arm", Capsule, {0, -0.4f, 0.2f}, {0.45f, 0.5f, 0.45f}, Base, {-30, 0, 0})),
    Pair(Mesh("Hand", "Arm", Sphere, {0, -0.85f, 0.5f}, {0.45f, 0.4f, 0.5f})),
    Pair(Mesh("Claw", "Arm", Cone, {0.12f, -1.05f, 0.75f}, {0.18f, 0.45f, 0.18f}, Ivory, {150, 0, 0})),
    Pair(Mesh("ClawB", "Arm", Cone, {-0.12f, -1.05f, 0.72f}, {0.18f, 0.4f, 0.18f}, Ivory, {150, 0, 0})),

    Planted(Pair(Joint("Leg", "Body", {1.25f, -0.3f, -0.2f}, Role::Leg), 0.5f)),
    Pair(Mesh("Thigh", "Leg", Sphere, {0.15f, -0.5f, 0.2f}, {1.5f, 2.6f, 2.2f})),
    Pair(Mesh("Shin", "Leg", Capsule, {0.15f, -2.45f, 0.15f}, {0.85f, 1.05f, 0.85f}, Base, {10, 0, 0})),
    Pair(Mesh("Foot", "Leg", Capsule, {0.15f, -3.6f, 0.55f}, {1.25f, 1.0f, 0.55f}, Base, {90, 0, 0})),
    Pair(Mesh("Toe", "Leg", Cone, {0.55f, -3.65f, 1.55f}, {0.3f, 0.55f, 0.3f}, Ivory, {100, 0, 0})),
    Pair(Mesh("ToeB", "Leg", Cone, {-0.2f, -3.65f, 1.55f}, {0.3f, 0.55f, 0.3f}, Ivory, {100, 0, 0})),

    Joint("Tail1", "Body", {0, 0.5f, -2.2f}, Role::Tail),
    Mesh("TailBase", "Tail1", Sphere, {0, -0.1f, -1.1f}, {1.9f, 1.9f, 3.2f}, Base, {-8, 0, 0}),
    Only(kSpined, Mesh("SpineD", "Tail1", Cone, {0, 0.85f, -1.2f}, {0.55f, 1.0f, 0.7f}, Dark, {-25, 0, 0})),
    Only(kRaptor, Mesh("PlateD", "Tail1", Cone, {0, 1.3f, -1.2f}, {0.36f, 2.0f, 1.5f}, Light, {-28, 0, 0})),
    Only(kHorned,
         Mesh("StripeD", "Tail1", Cylinder, {0, -0.1f, -1.4f}, {1.95f, 0.4f, 2.0f}, Dark, {80, 0, 0})),
    Joint("Tail2", "Tail1", {0, -0.3f, -2.3f}, Role::Tail, -0.12f),
    Mesh("TailMid", "Tail2", Sphere, {0, -0.1f, -0.95f}, {1.2f, 1.2f, 2.5f}),
    Only(kSpined, Mesh("SpineE", "Tail2", Cone, {0, 0.5f, -0.8f}, {0.45f, 0.8f, 0.55f}, Dark, {-25, 0, 0})),
    Joint("Tail3", "Tail2", {0, -0.1f, -2.0f}, Role::Tail, -0.24f),
    Mesh("TailTip", "Tail3", Cone, {0, 0, -1.0f}, {0.75f, 2.2f, 0.75f}, Base, {-90, 0, 0}),
};

}  // namespace

engine::Object& BuildDino(engine::World& world, int variant, engine::Object* parent) {
  return BuildVariant(world, {"Dino", kParts, kPlayerTag, {kEyeParts, kCrownParts}}, kPalettes, variant,
                      parent);
}

}  // namespace scenes::models
