// People: the man (prey) and the ranger (captor), one figure with different clothes.
#include "scenes/models/detail/parts.h"
#include "scenes/models/models.h"

namespace scenes::models {
namespace {

using namespace detail;
using enum Shape;
using enum Paint;

// Slots: Base shirt, Second trousers, Dark shoes and hair, Accent hat, Light skin, Eye unused.
const Palette kMen[] = {
    {Rgb(200, 40, 40), Rgb(40, 50, 90), Rgb(40, 28, 20), Rgb(0, 0, 0), Rgb(232, 188, 150), Rgb(0, 0, 0)},
    {Rgb(40, 110, 200), Rgb(50, 50, 55), Rgb(120, 80, 40), Rgb(0, 0, 0), Rgb(190, 140, 100), Rgb(0, 0, 0)},
    {Rgb(50, 160, 70), Rgb(110, 80, 50), Rgb(25, 20, 18), Rgb(0, 0, 0), Rgb(140, 95, 65), Rgb(0, 0, 0)},
    {Rgb(240, 200, 40), Rgb(90, 90, 100), Rgb(220, 190, 120), Rgb(0, 0, 0), Rgb(236, 196, 160), Rgb(0, 0, 0)},
    {Rgb(240, 240, 240), Rgb(30, 30, 35), Rgb(30, 22, 18), Rgb(0, 0, 0), Rgb(100, 70, 50), Rgb(0, 0, 0)},
};
// Accent is filled in here because the hat parts use it; the men leave it black, as no part of the
// shared figure draws with it. The index wraps, so variant 3 gives the second outfit again.
const Palette kRangers[] = {
    {Rgb(196, 172, 112), Rgb(118, 104, 70), Rgb(50, 36, 24), Rgb(150, 118, 70), Rgb(226, 182, 144),
     Rgb(0, 0, 0)},
    {Rgb(96, 120, 70), Rgb(78, 70, 50), Rgb(40, 30, 20), Rgb(70, 90, 50), Rgb(180, 130, 95), Rgb(0, 0, 0)},
};

// Heights add up through the joints: the hips are at 0.9 and a shoe reaches 0.85 + 0.05 below
// them, so the soles rest at y = 0. Moving the Body joint means changing the leg parts too. An
// arm's phase of 0.5 sets it half a cycle off the leg on its own side. The small Body amount keeps
// the bob in scale: a run rises 0.35 * 0.3 = 0.105.
const PartEntry kPerson[] = {
    Joint("Body", "", {0, 0.9f, 0}, Role::Body, 0, 0.3f),
    Mesh("Torso", "Body", Box, {0, 0.3f, 0}, {0.52f, 0.62f, 0.3f}),
    Joint("Head", "Body", {0, 0.68f, 0}, Role::Head, 0, 0.5f),
    Mesh("Face", "Head", Sphere, {0, 0.12f, 0}, {0.3f, 0.34f, 0.3f}, Light),
    Mesh("Hair", "Head", Sphere, {0, 0.22f, -0.03f}, {0.32f, 0.2f, 0.32f}, Dark),
    Pair(Joint("Arm", "Body", {0.33f, 0.58f, 0}, Role::Arm, 0.5f), 0.5f),
    Pair(Mesh("Sleeve", "Arm", Box, {0, -0.28f, 0}, {0.15f, 0.6f, 0.16f})),
    Pair(Mesh("Hand", "Arm", Sphere, {0, -0.62f, 0}, {0.13f, 0.13f, 0.13f}, Light)),
    Pair(Joint("Leg", "Body", {0.13f, 0, 0}, Role::Leg), 0.5f),
    Pair(Mesh("Trouser", "Leg", Box, {0, -0.43f, 0}, {0.2f, 0.86f, 0.22f}, Second)),
    Pair(Mesh("Shoe", "Leg", Box, {0, -0.85f, 0.05f}, {0.2f, 0.1f, 0.3f}, Dark)),
};

// Positions are in the Head joint's axes, not the root's. The brim spans 0.28 to 0.32, level with
// the top of the hair, and the crown starts at 0.31 so no gap shows.
const PartEntry kRangerHat[] = {
    Mesh("HatBrim", "", Cylinder, {0, 0.3f, 0}, {0.56f, 0.04f, 0.56f}, Accent),
    Mesh("HatCrown", "", Cylinder, {0, 0.4f, 0}, {0.32f, 0.18f, 0.32f}, Accent),
};

}  // namespace

engine::Object& BuildMan(engine::World& world, int variant, engine::Object* parent) {
  return Build(world, {"Man", kPerson}, PickVariant(kMen, variant), parent);
}

engine::Object& BuildRanger(engine::World& world, int variant, engine::Object* parent) {
  const Palette& palette = PickVariant(kRangers, variant);
  engine::Object& root = Build(world, {"Ranger", kPerson}, palette, parent);
  engine::Object* head = root.Find("Body/Head");
  // The path must match the joint names in kPerson. Hanging the hat on the head makes it nod
  // along; with the root as fallback it would sit at shin height.
  for (const PartEntry& part : kRangerHat) AddPart(world, head ? *head : root, part, palette);
  return root;
}

}  // namespace scenes::models
