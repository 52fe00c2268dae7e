// The farm prey: a cow (white with black patches), a sheep (woolly, dark face) and a rabbit.
#include "scenes/models/detail/parts.h"
#include "scenes/models/models.h"

namespace scenes::models {
namespace {

using namespace detail;
using enum Shape;
using enum Paint;

// Slots: Base coat, Second unused, Dark patches / face / legs, Accent muzzle, Light horns
// and tail puff, Eye.
const Palette kCows[] = {
    {Rgb(244, 244, 240), Rgb(0, 0, 0), Rgb(24, 24, 26), Rgb(232, 160, 160), Rgb(236, 222, 180),
     Rgb(10, 10, 10)},
    {Rgb(150, 92, 52), Rgb(0, 0, 0), Rgb(244, 240, 232), Rgb(222, 150, 140), Rgb(236, 222, 180),
     Rgb(10, 10, 10)},
};
// These are the colours; the shapes are in kSheepParts. That table reads only the Base and Dark
// slots, so the black entries and the eye colour do not show.
const Palette kSheep[] = {
    {Rgb(238, 234, 218), Rgb(0, 0, 0), Rgb(40, 36, 36), Rgb(0, 0, 0), Rgb(0, 0, 0), Rgb(10, 10, 10)},
    {Rgb(226, 218, 196), Rgb(0, 0, 0), Rgb(70, 56, 46), Rgb(0, 0, 0), Rgb(0, 0, 0), Rgb(10, 10, 10)},
};
// The rabbit's table uses Base, Dark, Light and Eye. Second and Accent are fillers, and a part
// painted with either would come out black.
const Palette kRabbits[] = {
    {Rgb(150, 112, 76), Rgb(0, 0, 0), Rgb(100, 70, 50), Rgb(0, 0, 0), Rgb(245, 242, 236), Rgb(15, 10, 10)},
    {Rgb(140, 140, 144), Rgb(0, 0, 0), Rgb(90, 90, 94), Rgb(0, 0, 0), Rgb(245, 242, 236), Rgb(15, 10, 10)},
    {Rgb(244, 242, 238), Rgb(0, 0, 0), Rgb(220, 200, 200), Rgb(0, 0, 0), Rgb(255, 255, 255),
     Rgb(200, 60, 80)},
};

// The hooves rest at the root's origin: the body at 1.05 and the hip at -0.35 leave 0.7, exactly
// the shin's length, so a change to one needs a change to the others. Front legs have phases 0 and
// 0.5, back legs 0.5 and 1, left before right; taking 1 as a full cycle, diagonal legs swing
// together. The patches are 0.04 thick and sunk 0.01 into the barrel, so no two faces share a
// plane and flicker.
const PartEntry kCow[] = {
    Joint("Body", "", {0, 1.05f, 0}, Role::Body, 0, 0.3f),
    Mesh("Barrel", "Body", Box, {0, 0.1f, 0}, {1.0f, 0.9f, 1.9f}),
    Mesh("PatchTop", "Body", Box, {0.1f, 0.56f, 0.3f}, {0.7f, 0.04f, 0.6f}, Dark),
    Mesh("PatchRight", "Body", Box, {0.51f, 0.15f, -0.4f}, {0.04f, 0.5f, 0.6f}, Dark),
    Mesh("PatchLeft", "Body", Box, {-0.51f, 0.0f, 0.45f}, {0.04f, 0.45f, 0.5f}, Dark),
    Joint("Head", "Body", {0, 0.35f, 1.0f}, Role::Head),
    Mesh("Skull", "Head", Box, {0, 0.05f, 0.3f}, {0.55f, 0.55f, 0.7f}),
    Mesh("Muzzle", "Head", Box, {0, -0.12f, 0.72f}, {0.5f, 0.32f, 0.25f}, Accent),
    Pair(Mesh("Horn", "Head", Cone, {0.28f, 0.4f, 0.2f}, {0.1f, 0.3f, 0.1f}, Light, {0, 0, -30})),
    Pair(Mesh("Ear", "Head", Box, {0.36f, 0.22f, 0.2f}, {0.25f, 0.08f, 0.15f}, Dark)),
    Pair(Joint("LegF", "Body", {0.33f, -0.35f, 0.7f}, Role::Leg), 0.5f),
    Pair(Mesh("ShinF", "LegF", Box, {0, -0.35f, 0}, {0.2f, 0.7f, 0.2f})),
    Pair(Joint("LegB", "Body", {0.33f, -0.35f, -0.7f}, Role::Leg, 0.5f), 0.5f),
    Pair(Mesh("ShinB", "LegB", Box, {0, -0.35f, 0}, {0.2f, 0.7f, 0.2f})),
    Joint("Tail", "Body", {0, 0.45f, -0.96f}, Role::Tail),
    Mesh("Tassel", "Tail", Box, {0, -0.3f, -0.03f}, {0.07f, 0.6f, 0.07f}, Dark),
};

// The same sum as for the cow keeps the feet on the ground: 0.62 - 0.2 leaves 0.42, the length of
// a shank. The leg phases match the cow's too, so both animals step in the same pattern. The wool
// is three overlapping spheres under the body joint, which move as one.
const PartEntry kSheepParts[] = {
    Joint("Body", "", {0, 0.62f, 0}, Role::Body, 0, 0.2f),
    Mesh("Wool", "Body", Sphere, {0, 0.1f, 0}, {0.9f, 0.75f, 1.2f}),
    Mesh("WoolTop", "Body", Sphere, {0, 0.35f, -0.1f}, {0.7f, 0.5f, 0.9f}),
    Mesh("WoolRump", "Body", Sphere, {0, 0.15f, -0.45f}, {0.75f, 0.6f, 0.5f}),
    Joint("Head", "Body", {0, 0.3f, 0.55f}, Role::Head),
    Mesh("Face", "Head", Box, {0, 0, 0.18f}, {0.3f, 0.36f, 0.42f}, Dark),
    Mesh("Topknot", "Head", Sphere, {0, 0.18f, 0.05f}, {0.32f, 0.2f, 0.3f}),
    Pair(Mesh("Ear", "Head", Box, {0.2f, 0.08f, 0.08f}, {0.18f, 0.06f, 0.1f}, Dark)),
    Pair(Joint("LegF", "Body", {0.22f, -0.2f, 0.35f}, Role::Leg), 0.5f),
    Pair(Mesh("ShankF", "LegF", Box, {0, -0.21f, 0}, {0.1f, 0.42f, 0.1f}, Dark)),
    Pair(Joint("LegB", "Body", {0.22f, -0.2f, -0.35f}, Role::Leg, 0.5f), 0.5f),
    Pair(Mesh("ShankB", "LegB", Box, {0, -0.21f, 0}, {0.1f, 0.42f, 0.1f}, Dark)),
};

// Rabbits hop: both front paws together, then both hind legs.
const PartEntry kRabbit[] = {
    Joint("Body", "", {0, 0.22f, 0}, Role::Body, 0, 0.15f),
    Mesh("Back", "Body", Sphere, {0, 0.05f, -0.03f}, {0.34f, 0.32f, 0.46f}),
    Mesh("Puff", "Body", Sphere, {0, 0.07f, -0.27f}, {0.12f, 0.12f, 0.12f}, Light),
    Joint("Head", "Body", {0, 0.14f, 0.2f}, Role::Head),
    Mesh("Skull", "Head", Sphere, {0, 0.04f, 0.06f}, {0.22f, 0.22f, 0.24f}),
    Pair(Mesh("Ear", "Head", Box, {0.05f, 0.26f, -0.02f}, {0.05f, 0.28f, 0.035f}, Base, {-10, 0, 8})),
    Pair(Mesh("Eye", "Head", Sphere, {0.09f, 0.07f, 0.13f}, {0.05f, 0.05f, 0.05f}, Eye)),
    Pair(Joint("LegF", "Body", {0.07f, -0.06f, 0.13f}, Role::Leg, 0, 1.4f)),
    Pair(Mesh("PawF", "LegF", Box, {0, -0.07f, 0.02f}, {0.06f, 0.14f, 0.07f}, Dark)),
    Pair(Joint("LegB", "Body", {0.1f, -0.02f, -0.12f}, Role::Leg, 0.5f, 1.4f)),
    Pair(Mesh("Haunch", "LegB", Sphere, {0, -0.08f, 0.03f}, {0.12f, 0.18f, 0.22f})),
};

}  // namespace

// No tag is given, so Build leaves the root untagged, unlike the dino. The two palettes alternate:
// variant 3 gives the second.
engine::Object& BuildCow(engine::World& world, int variant, engine::Object* parent) {
  return Build(world, {"Cow", kCow}, PickVariant(kCows, variant), parent);
}

// Build puts the root at its parent's origin, or the world's without a parent, so the caller has
// to move the returned object into place.
engine::Object& BuildSheep(engine::World& world, int variant, engine::Object* parent) {
  return Build(world, {"Sheep", kSheepParts}, PickVariant(kSheep, variant), parent);
}

engine::Object& BuildRabbit(engine::World& world, int variant, engine::Object* parent) {
  return Build(world, {"Rabbit", kRabbit}, PickVariant(kRabbits, variant), parent);
}

}  // namespace scenes::models
