// The gorilla: knuckle-walking, arms far longer than the legs, dark fur, lighter face and chest.
#include "scenes/models/detail/parts.h"
#include "scenes/models/models.h"

namespace scenes::models {
namespace {

using namespace detail;
using enum Shape;
using enum Paint;

// Slots: Base fur, Second face and chest, Dark brow, hands and feet, Accent back (the silverback's
// saddle), Light unused, Eye.
const Palette kPalettes[] = {
    {Rgb(80, 76, 86), Rgb(126, 110, 100), Rgb(30, 30, 34), Rgb(80, 76, 86), Rgb(200, 200, 200),
     Rgb(70, 40, 20)},
    {Rgb(74, 74, 80), Rgb(122, 108, 98), Rgb(30, 30, 34), Rgb(172, 172, 176), Rgb(200, 200, 200),
     Rgb(70, 40, 20)},
    {Rgb(88, 56, 36), Rgb(152, 116, 86), Rgb(40, 26, 16), Rgb(88, 56, 36), Rgb(200, 200, 200),
     Rgb(30, 20, 10)},
    {Rgb(172, 126, 62), Rgb(222, 186, 132), Rgb(82, 56, 26), Rgb(192, 146, 76), Rgb(200, 200, 200),
     Rgb(30, 20, 10)},
};

const PartEntry kParts[] = {
    Joint("Body", "", {0, 3.4f, 0}, Role::Body, 0, 0.8f),
    Mesh("Torso", "Body", Sphere, {0, 1.8f, 0.5f}, {4.2f, 4.6f, 3.4f}, Base, {35, 0, 0}),
    Mesh("Back", "Body", Sphere, {0, 2.0f, -0.3f}, {3.6f, 3.4f, 3.0f}, Accent),
    Mesh("Chest", "Body", Sphere, {0, 1.7f, 1.95f}, {2.8f, 2.8f, 1.2f}, Second, {35, 0, 0}),
    Mesh("Hips", "Body", Sphere, {0, 0.1f, -0.6f}, {3.0f, 2.2f, 2.4f}),

    Joint("Head", "Body", {0, 3.7f, 2.2f}, Role::Head),
    Mesh("Skull", "Head", Sphere, {0, 0.2f, 0.3f}, {1.9f, 2.1f, 1.9f}),
    Mesh("Crest", "Head", Sphere, {0, 1.0f, 0}, {1.2f, 0.9f, 1.3f}),
    Mesh("Face", "Head", Sphere, {0, -0.1f, 0.95f}, {1.4f, 1.4f, 0.8f}, Second),
    Mesh("Brow", "Head", Box, {0, 0.5f, 1.05f}, {1.6f, 0.35f, 0.5f}, Dark),
    Pair(Mesh("Eye", "Head", Sphere, {0.32f, 0.25f, 1.3f}, {0.2f, 0.2f, 0.2f}, Eye)),
    Mesh("Muzzle", "Head", Sphere, {0, -0.45f, 1.2f}, {1.0f, 0.7f, 0.6f}, Second),
    Joint("Jaw", "Head", {0, -0.6f, 0.9f}, Role::Jaw, 0, 0.5f),
    Mesh("Chin", "Jaw", Sphere, {0, -0.15f, 0.25f}, {0.9f, 0.5f, 0.6f}, Second),

    // Arms walk as front legs, diagonal with the legs; the attack raises them.
    Pair(Joint("Arm", "Body", {2.2f, 3.0f, 1.6f}, Role::Arm), 0.5f),
    Pair(Mesh("UpperArm", "Arm", Capsule, {0.1f, -1.4f, 0}, {1.3f, 1.5f, 1.3f})),
    Pair(Mesh("Forearm", "Arm", Capsule, {0.15f, -3.9f, 0.2f}, {1.1f, 1.3f, 1.1f})),
    Pair(Mesh("Fist", "Arm", Sphere, {0.15f, -5.7f, 0.3f}, {1.3f, 1.3f, 1.5f}, Dark)),
    Joint(kCarryPoint, "ArmR", {0.15f, -5.2f, 1.2f}),

    Pair(Joint("Leg", "Body", {1.3f, -0.2f, -0.8f}, Role::Leg, 0.5f), 0.5f),
    Pair(Mesh("Thigh", "Leg", Capsule, {0.1f, -0.8f, 0.1f}, {1.5f, 1.0f, 1.5f})),
    Pair(Mesh("Shin", "Leg", Capsule, {0.1f, -2.0f, 0.2f}, {1.1f, 0.8f, 1.1f})),
    Pair(Mesh("Foot", "Leg", Box, {0.1f, -2.95f, 0.5f}, {1.2f, 0.5f, 1.9f}, Dark)),
};

}  // namespace

engine::Object& BuildGorilla(engine::World& world, int variant, engine::Object* parent) {
  return Build(world, {"Gorilla", kParts, kPlayerTag}, PickVariant(kPalettes, variant), parent);
}

}  // namespace scenes::models
