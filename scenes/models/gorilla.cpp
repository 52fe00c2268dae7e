// The gorilla: knuckle-walking, broad shoulders over narrow hips, arms far longer than the legs, a
// peaked crown, dark fur with a lighter face and chest.
#include "scenes/models/detail/parts.h"
#include "scenes/models/models.h"

namespace scenes::models {
namespace {

using namespace detail;
using enum Shape;
using enum Paint;

// Slots: Base fur, Second face and chest, Dark brow, hands and feet, Accent back, hips and thighs (the
// silverback's saddle), Light unused, Eye.
const Palette kPalettes[] = {
    // Blackback.
    {Rgb(80, 76, 86), Rgb(126, 110, 100), Rgb(30, 30, 34), Rgb(80, 76, 86), Rgb(200, 200, 200),
     Rgb(70, 40, 20)},
    // Silverback: a silver saddle down the back to the hips.
    {Rgb(66, 66, 72), Rgb(118, 106, 98), Rgb(26, 26, 30), Rgb(206, 206, 210), Rgb(200, 200, 200),
     Rgb(70, 40, 20)},
    // Chestnut.
    {Rgb(112, 62, 34), Rgb(168, 124, 90), Rgb(44, 26, 16), Rgb(112, 62, 34), Rgb(200, 200, 200),
     Rgb(30, 20, 10)},
    // Golden.
    {Rgb(196, 146, 70), Rgb(236, 202, 148), Rgb(92, 62, 28), Rgb(210, 162, 86), Rgb(200, 200, 200),
     Rgb(30, 20, 10)},
};

const PartEntry kParts[] = {
    Joint("Body", "", {0, 3.4f, 0}, Role::Body, 0, 0.8f),
    Mesh("Torso", "Body", Sphere, {0, 1.8f, 0.5f}, {4.5f, 4.6f, 3.4f}, Base, {35, 0, 0}),
    Mesh("Back", "Body", Sphere, {0, 2.45f, -0.05f}, {4.4f, 2.7f, 3.1f}, Accent, {35, 0, 0}),
    Mesh("Chest", "Body", Sphere, {0, 1.7f, 1.95f}, {2.8f, 2.8f, 1.2f}, Second, {35, 0, 0}),
    Mesh("Hips", "Body", Sphere, {0, 0.1f, -0.6f}, {2.4f, 2.2f, 2.4f}, Accent),

    Joint("Head", "Body", {0, 3.7f, 2.2f}, Role::Head),
    Mesh("Skull", "Head", Sphere, {0, 0.2f, 0.3f}, {1.9f, 2.1f, 1.9f}),
    Mesh("Crest", "Head", Sphere, {0, 0.65f, -0.05f}, {1.3f, 2.0f, 1.7f}, Base, {-30, 0, 0}),
    Mesh("Face", "Head", Sphere, {0, -0.1f, 0.95f}, {1.4f, 1.4f, 0.8f}, Second),
    Mesh("Brow", "Head", Capsule, {0, 0.5f, 1.0f}, {0.45f, 0.8f, 0.55f}, Dark, {0, 0, 90}),
    Pair(Mesh("Eye", "Head", Sphere, {0.32f, 0.25f, 1.3f}, {0.2f, 0.2f, 0.2f}, Eye)),
    Mesh("Muzzle", "Head", Sphere, {0, -0.45f, 1.2f}, {1.0f, 0.7f, 0.6f}, Second),
    Joint("Jaw", "Head", {0, -0.6f, 0.9f}, Role::Jaw, 0, 0.5f),
    Mesh("Chin", "Jaw", Sphere, {0, -0.15f, 0.25f}, {0.9f, 0.5f, 0.6f}, Second),

    // Arms walk as front legs, diagonal with the legs; the attack raises them.
    Pair(Joint("Arm", "Body", {2.2f, 3.0f, 1.6f}, Role::Arm), 0.5f),
    Pair(Mesh("Shoulder", "Arm", Sphere, {-0.3f, -0.2f, 0}, {2.3f, 2.2f, 2.2f})),
    Pair(Mesh("UpperArm", "Arm", Capsule, {0.1f, -1.4f, 0}, {1.3f, 1.5f, 1.3f})),
    Pair(Mesh("Forearm", "Arm", Capsule, {0.15f, -3.9f, 0.2f}, {1.1f, 1.3f, 1.1f})),
    Pair(Mesh("Fist", "Arm", Sphere, {0.15f, -5.7f, 0.3f}, {1.3f, 1.3f, 1.5f}, Dark)),
    Joint(kCarryPoint, "ArmR", {0.15f, -5.2f, 1.2f}),

    Pair(Joint("Leg", "Body", {1.0f, -0.2f, -0.8f}, Role::Leg, 0.5f), 0.5f),
    Pair(Mesh("Thigh", "Leg", Capsule, {0.1f, -0.8f, 0.1f}, {1.5f, 1.0f, 1.5f}, Accent)),
    Pair(Mesh("Shin", "Leg", Capsule, {0.1f, -2.0f, 0.2f}, {1.1f, 0.8f, 1.1f})),
    Pair(Mesh("Foot", "Leg", Capsule, {0.1f, -2.95f, 0.5f}, {1.2f, 0.95f, 0.5f}, Dark, {90, 0, 0})),
};

}  // namespace

engine::Object& BuildGorilla(engine::World& world, int variant, engine::Object* parent) {
  return Build(world, {"Gorilla", kParts, kPlayerTag}, PickVariant(kPalettes, variant), parent);
}

}  // namespace scenes::models
