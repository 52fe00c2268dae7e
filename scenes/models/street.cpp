// Street furniture and ground pieces: lamp posts, trees, fences, roads and crossings. Ground
// pieces are planes a few centimetres above y = 0, layered so they never fight for depth: asphalt,
// then its markings, then pavements.
#include <algorithm>
#include <cmath>

#include "scenes/models/detail/parts.h"
#include "scenes/models/models.h"

namespace scenes::models {
namespace {

using namespace detail;
using enum Shape;
using enum Paint;

// The 0.01 steps between the layers keep overlapping planes apart in depth, so keep this order
// when changing a height.
constexpr float kAsphaltY = 0.02f;
constexpr float kMarkY = 0.03f;
constexpr float kPavementY = 0.04f;
// Also the side of the square crossing, so a road's asphalt meets it edge to edge.
constexpr float kRoadWidth = 10;
constexpr float kPavementWidth = 3;

// Slots: Base pole / trunk / asphalt, Second canopy / rails / pavement, Dark lamp head / lower
// canopy, Accent unused, Light markings, Eye lamp glow.
const Palette kLamps[] = {
    {Rgb(60, 64, 70), Rgb(0, 0, 0), Rgb(40, 42, 46), Rgb(0, 0, 0), Rgb(0, 0, 0), Rgb(255, 236, 170)},
};
// The first entry must stay the pine's, because BuildTree picks the tree's shape by it.
const Palette kTrees[] = {
    {Rgb(104, 72, 46), Rgb(40, 110, 52), Rgb(30, 88, 42), Rgb(0, 0, 0), Rgb(0, 0, 0), Rgb(0, 0, 0)},
    {Rgb(110, 78, 50), Rgb(76, 150, 60), Rgb(60, 128, 50), Rgb(0, 0, 0), Rgb(0, 0, 0), Rgb(0, 0, 0)},
    {Rgb(110, 78, 50), Rgb(222, 140, 40), Rgb(196, 90, 34), Rgb(0, 0, 0), Rgb(0, 0, 0), Rgb(0, 0, 0)},
};
const Palette kFences[] = {
    {Rgb(244, 244, 240), Rgb(244, 244, 240), Rgb(0, 0, 0), Rgb(0, 0, 0), Rgb(0, 0, 0), Rgb(0, 0, 0)},
    {Rgb(120, 84, 52), Rgb(140, 100, 64), Rgb(0, 0, 0), Rgb(0, 0, 0), Rgb(0, 0, 0), Rgb(0, 0, 0)},
};
const Palette kRoad = {Rgb(58, 58, 64), Rgb(172, 170, 164), Rgb(0, 0, 0),
                       Rgb(0, 0, 0),    Rgb(236, 236, 230), Rgb(0, 0, 0)};

// The glow's underside is at 5.60 and the head's at 5.65, so a thin lit slab shows below the lamp
// head.
const PartEntry kLamp[] = {
    Mesh("Base", "", Cylinder, {0, 0.3f, 0}, {0.42f, 0.6f, 0.42f}),
    Mesh("Pole", "", Cylinder, {0, 3, 0}, {0.2f, 6, 0.2f}),
    Mesh("Arm", "", Box, {0, 5.9f, 0.6f}, {0.12f, 0.12f, 1.3f}),
    Mesh("Head", "", Box, {0, 5.78f, 1.25f}, {0.5f, 0.26f, 0.75f}, Dark),
    Mesh("Glow", "", Box, {0, 5.63f, 1.25f}, {0.4f, 0.06f, 0.6f}, Eye),
};

const PartEntry kPine[] = {
    Mesh("Trunk", "", Cylinder, {0, 1, 0}, {0.5f, 2, 0.5f}),
    Mesh("Lower", "", Cone, {0, 3.8f, 0}, {3.4f, 4.4f, 3.4f}, Dark),
    Mesh("Upper", "", Cone, {0, 5.8f, 0}, {2.4f, 3.4f, 2.4f}, Second),
};
// The crown reaches down to 4.6 - 1.9 = 2.7, which hides the trunk's top at 3.
const PartEntry kLeafy[] = {
    Mesh("Trunk", "", Cylinder, {0, 1.5f, 0}, {0.6f, 3, 0.6f}),
    Mesh("Crown", "", Sphere, {0, 4.6f, 0}, {4.2f, 3.8f, 4.2f}, Second),
    Mesh("CrownSide", "", Sphere, {1.1f, 4.0f, 0.6f}, {2.6f, 2.4f, 2.6f}, Dark),
    Mesh("CrownBack", "", Sphere, {-0.9f, 4.3f, -0.8f}, {2.4f, 2.2f, 2.4f}, Dark),
};

}  // namespace

engine::Object& BuildLampPost(engine::World& world, int variant, engine::Object* parent) {
  return Build(world, {"LampPost", kLamp}, PickVariant(kLamps, variant), parent);
}

// Variant 0 is a pine; the others are leafy trees in summer and autumn colours.
engine::Object& BuildTree(engine::World& world, int variant, engine::Object* parent) {
  const Palette& palette = PickVariant(kTrees, variant);
  // Comparing the chosen entry's address rather than the variant number also catches wrapped and
  // negative values: variant 3 comes back to entry 0 and is a pine. This needs PickVariant to
  // return a reference into the array, not a copy.
  const bool pine = &palette == &kTrees[0];
  return pine ? Build(world, {"Tree", kPine}, palette, parent)
              : Build(world, {"Tree", kLeafy}, palette, parent);
}

engine::Object& BuildFence(engine::World& world, float length, int variant, engine::Object* parent) {
  const Palette& palette = PickVariant(kFences, variant);
  const float l = std::clamp(length, 2.0f, 26.0f);
  // Starts with an empty part list, since the number of posts depends on the length.
  engine::Object& root = Build(world, {"Fence", {}}, palette, parent);
  // One post per full 2 units plus the one at the root. A length of 7 gives floor(3.5) + 1 = 4
  // posts, at 0, 2, 4 and 6, and the rails run 1 unit past the last. The longest fence has 14
  // posts and 2 rails, within the prop part budget.
  const int posts = static_cast<int>(std::floor(l / 2)) + 1;
  for (int i = 0; i < posts; ++i) {
    AddPart(world, root,
            Mesh("Post", "", Box, {0, 0.55f, 2.0f * static_cast<float>(i)}, {0.15f, 1.1f, 0.15f}), palette);
  }
  // A box is centred on its position, so l / 2 makes each rail start at the root and end at l.
  for (float y : {0.45f, 0.85f}) {
    AddPart(world, root, Mesh("Rail", "", Box, {0, y, l / 2}, {0.08f, 0.14f, l}, Second), palette);
  }
  return root;
}

engine::Object& BuildRoad(engine::World& world, float length, engine::Object* parent) {
  const float l = std::clamp(length, 6.0f, 120.0f);
  engine::Object& root = Build(world, {"Road", {}}, kRoad, parent);
  auto add = [&](const PartEntry& part) { AddPart(world, root, part, kRoad); };
  add(Mesh("Asphalt", "", Plane, {0, kAsphaltY, 0}, {kRoadWidth, 1, l}));
  for (float side : {-1.0f, 1.0f}) {
    add(Mesh("EdgeLine", "", Plane, {side * 4.4f, kMarkY, 0}, {0.18f, 1, l}, Light));
    // The centre is at (10 + 3) / 2 = 6.5, so the pavement covers 5 to 8 and begins where the
    // asphalt ends.
    add(Mesh("Pavement", "", Plane, {side * (kRoadWidth + kPavementWidth) / 2, kPavementY, 0},
             {kPavementWidth, 1, l}, Second));
  }
  // Only whole 6-unit slots get a dash, centred in its slot. A length of 20 gives 3 dashes at z =
  // -7, -1 and 5, with the last 2 units bare. Lengths that are multiples of 6 keep the spacing
  // even across joined roads. At 120 there are 20 dashes, 25 meshes with the other planes.
  const int dashes = static_cast<int>(l / 6);
  for (int i = 0; i < dashes; ++i) {
    const float z = -l / 2 + 6.0f * (static_cast<float>(i) + 0.5f);
    add(Mesh("Dash", "", Plane, {0, kMarkY, z}, {0.22f, 1, 2.6f}, Light));
  }
  return root;
}

engine::Object& BuildCrossing(engine::World& world, engine::Object* parent) {
  engine::Object& root = Build(world, {"Crossing", {}}, kRoad, parent);
  auto add = [&](const PartEntry& part) { AddPart(world, root, part, kRoad); };
  add(Mesh("Asphalt", "", Plane, {0, kAsphaltY, 0}, {kRoadWidth, 1, kRoadWidth}));
  // Four zebra stripes across each of the four mouths of the crossing.
  for (int side = 0; side < 4; ++side) {
    const float turn = 90.0f * static_cast<float>(side);
    for (int i = 0; i < 4; ++i) {
      // Stripe centres fall at -3.3, -1.1, 1.1 and 3.3, symmetric about the middle of the road.
      const float across = -3.3f + 2.2f * static_cast<float>(i);
      // Places the stripe as if for the +Z side, then turns it about Y, which leaves its height
      // alone. For side 1 the first stripe goes from (-3.3, 4) to (4, 3.3) in x and z. The mesh
      // takes the same turn below, so its long side still points along the road it crosses.
      const glm::vec3 local =
          glm::quat(glm::radians(glm::vec3(0, turn, 0))) * glm::vec3(across, kMarkY, 4.0f);
      add(Mesh("Zebra", "", Plane, local, {0.9f, 1, 1.6f}, Light, {0, turn, 0}));
    }
  }
  return root;
}

}  // namespace scenes::models
