// Buildings: offices (a window grid from glass bands crossed by wall-coloured pillars), houses and a
// barn with pitched roofs (a box turned 45 degrees about the ridge). Everything hangs under a
// "Frame" joint so a pushed building can shake.
#include <algorithm>
#include <cmath>

#include "engine/render/scene_render.h"
#include "scenes/models/detail/parts.h"
#include "scenes/models/models.h"

namespace scenes::models {
namespace {

using namespace detail;
using enum Shape;
using enum Paint;

// Slots: Base walls, Second roof, Dark glass, Accent entrance, Light trim, Eye unused.
const Palette kOffices[] = {
    {Rgb(206, 196, 178), Rgb(120, 118, 114), Rgb(58, 88, 120), Rgb(44, 60, 80), Rgb(230, 230, 226),
     Rgb(0, 0, 0)},
    {Rgb(160, 172, 188), Rgb(96, 100, 108), Rgb(36, 56, 80), Rgb(30, 40, 56), Rgb(230, 230, 226),
     Rgb(0, 0, 0)},
    {Rgb(178, 112, 92), Rgb(110, 90, 84), Rgb(50, 70, 96), Rgb(40, 50, 66), Rgb(230, 230, 226), Rgb(0, 0, 0)},
    {Rgb(232, 232, 226), Rgb(140, 140, 140), Rgb(70, 120, 150), Rgb(44, 60, 80), Rgb(200, 200, 196),
     Rgb(0, 0, 0)},
    {Rgb(110, 116, 124), Rgb(70, 72, 78), Rgb(120, 170, 200), Rgb(44, 60, 80), Rgb(200, 200, 196),
     Rgb(0, 0, 0)},
};
const Palette kHouses[] = {
    {Rgb(236, 224, 196), Rgb(150, 62, 50), Rgb(84, 56, 40), Rgb(120, 170, 210), Rgb(236, 236, 236),
     Rgb(0, 0, 0)},
    {Rgb(198, 108, 86), Rgb(76, 76, 86), Rgb(70, 46, 34), Rgb(120, 170, 210), Rgb(236, 236, 236),
     Rgb(0, 0, 0)},
    {Rgb(170, 200, 222), Rgb(102, 62, 42), Rgb(60, 60, 70), Rgb(120, 170, 210), Rgb(236, 236, 236),
     Rgb(0, 0, 0)},
    {Rgb(242, 242, 240), Rgb(60, 90, 70), Rgb(90, 60, 40), Rgb(120, 170, 210), Rgb(200, 200, 200),
     Rgb(0, 0, 0)},
};
const Palette kBarns[] = {
    {Rgb(172, 40, 34), Rgb(72, 72, 78), Rgb(120, 28, 24), Rgb(0, 0, 0), Rgb(240, 236, 228), Rgb(0, 0, 0)},
    {Rgb(130, 36, 32), Rgb(110, 84, 60), Rgb(90, 24, 20), Rgb(0, 0, 0), Rgb(240, 236, 228), Rgb(0, 0, 0)},
};

const PartEntry kFrame = Joint("Frame", "", {0, 0, 0}, Role::Frame);

// Walls 7 x 4 x 8; the roof box's diagonal spans the walls with a small eave.
const PartEntry kHouse[] = {
    kFrame,
    Mesh("Walls", "Frame", Box, {0, 2, 0}, {7, 4, 8}),
    Mesh("Roof", "Frame", Box, {0, 4, 0}, {5.44f, 5.44f, 8.6f}, Second, {0, 0, 45}),
    Mesh("Chimney", "Frame", Box, {1.8f, 5.6f, -1.5f}, {0.8f, 2.0f, 0.8f}, Dark),
    Mesh("Door", "Frame", Box, {0, 1.1f, 4.02f}, {1.2f, 2.2f, 0.06f}, Dark),
    Mesh("Step", "Frame", Box, {0, 0.1f, 4.3f}, {1.8f, 0.2f, 0.6f}, Light),
    Pair(Mesh("WindowFront", "Frame", Box, {2.1f, 2.4f, 4.02f}, {1.2f, 1.0f, 0.06f}, Accent)),
    Pair(Mesh("WindowSide", "Frame", Box, {3.52f, 2.4f, 0}, {0.06f, 1.0f, 1.6f}, Accent)),
};

// Walls 10 x 6 x 14, doors with a white cross on the +Z gable.
const PartEntry kBarn[] = {
    kFrame,
    Mesh("Walls", "Frame", Box, {0, 3, 0}, {10, 6, 14}),
    Mesh("Roof", "Frame", Box, {0, 6, 0}, {7.78f, 7.78f, 14.6f}, Second, {0, 0, 45}),
    Mesh("Door", "Frame", Box, {0, 2.4f, 7.03f}, {4, 4.8f, 0.06f}, Dark),
    Mesh("DoorLintel", "Frame", Box, {0, 4.85f, 7.06f}, {4.2f, 0.25f, 0.06f}, Light),
    Mesh("CrossA", "Frame", Box, {0, 2.4f, 7.08f}, {0.25f, 5.6f, 0.05f}, Light, {0, 0, 40}),
    Mesh("CrossB", "Frame", Box, {0, 2.4f, 7.08f}, {0.25f, 5.6f, 0.05f}, Light, {0, 0, -40}),
    Pair(Mesh("DoorPost", "Frame", Box, {2.1f, 2.4f, 7.06f}, {0.25f, 4.8f, 0.06f}, Light)),
    Mesh("Loft", "Frame", Box, {0, 7.4f, 7.32f}, {1.4f, 1.4f, 0.05f}, Light),
    Pair(Mesh("Corner", "Frame", Box, {5.02f, 3, 7.02f}, {0.3f, 6, 0.3f}, Light)),
};

// Evenly spaced positions strictly inside -half..half, about one every `spacing` units and at most
// kMaxPillars, which keeps the largest office inside the part budget.
constexpr int kMaxPillars = 4;
constexpr float kPillarOut = 0.12f;  // out of an office's wall
constexpr float kPillarSunk = 0.1f;  // into it
template <class Each>
void Spread(float half, float spacing, Each each) {
  const int count = std::clamp(static_cast<int>(std::round(2 * half / spacing)) - 1, 1, kMaxPillars);
  for (int i = 1; i <= count; ++i)
    each(-half + 2 * half * static_cast<float>(i) / static_cast<float>(count + 1));
}

}  // namespace

engine::Object& BuildOffice(engine::World& world, const OfficeStyle& style, engine::Object* parent) {
  const Palette& palette = PickVariant(kOffices, style.variant);
  const float w = std::clamp(style.width, 6.0f, 40.0f);
  const float d = std::clamp(style.depth, 6.0f, 40.0f);
  const float h = std::clamp(style.height, 8.0f, 40.0f);
  const int floors = std::clamp(static_cast<int>(std::round(h / 3.2f)), 3, 10);
  const float storey = (h - 1.5f) / static_cast<float>(floors);

  const PartEntry frame[] = {kFrame};
  engine::Object& root = Build(world, {"Office", frame}, palette, parent);
  engine::Object& f = *root.Child(0);
  auto add = [&](const PartEntry& part) { AddPart(world, f, part, palette); };

  add(Mesh("Core", "", Box, {0, h / 2, 0}, {w, h, d}));
  for (int i = 0; i < floors; ++i) {
    const float y = 1.5f + storey * (static_cast<float>(i) + 0.55f);
    add(Mesh("Windows", "", Box, {0, y, 0}, {w + 0.12f, storey * 0.55f, d + 0.12f}, Dark));
  }
  // Pillars over the glass bands cut them into windows, on all four faces: one per face, standing
  // out of the wall by kPillarOut and sunk into it by kPillarSunk. A pillar through the whole
  // building would show the same, but its sides would span the building inside the core, where
  // every pixel of them costs a depth test.
  const float pillarHeight = h - 1.6f;
  const float pillarY = 1.5f + pillarHeight / 2;
  const float pillarDepth = kPillarOut + kPillarSunk;
  const auto pillar = [&](const char* name, glm::vec3 at, glm::vec3 size) {
    engine::Object& part = AddPart(world, f, Mesh(name, "", Box, at, size), palette);
    // Its foot stands in the core, whose blob covers it.
    part.GetComponent<engine::MeshRenderer>()->contactShadow = false;
  };
  for (float side : {-1.0f, 1.0f}) {
    const float wallZ = side * (d / 2 + kPillarOut - pillarDepth / 2);
    Spread(w / 2, 3.5f, [&](float x) {
      pillar("PillarX", {x, pillarY, wallZ}, {0.7f, pillarHeight, pillarDepth});
    });
    const float wallX = side * (w / 2 + kPillarOut - pillarDepth / 2);
    Spread(d / 2, 3.5f, [&](float z) {
      pillar("PillarZ", {wallX, pillarY, z}, {pillarDepth, pillarHeight, 0.7f});
    });
  }
  add(Mesh("Cornice", "", Box, {0, h + 0.15f, 0}, {w + 0.4f, 0.3f, d + 0.4f}, Second));
  add(Mesh("Plant", "", Box, {w * 0.2f, h + 1.0f, -d * 0.15f}, {w * 0.3f, 1.6f, d * 0.3f}, Second));
  add(Mesh("Entrance", "", Box, {0, 1.25f, d / 2 + 0.08f}, {3.2f, 2.5f, 0.2f}, Accent));
  add(Mesh("Canopy", "", Box, {0, 2.7f, d / 2 + 0.7f}, {4.2f, 0.2f, 1.4f}, Light));
  return root;
}

engine::Object& BuildHouse(engine::World& world, int variant, engine::Object* parent) {
  return Build(world, {"House", kHouse}, PickVariant(kHouses, variant), parent);
}

engine::Object& BuildBarn(engine::World& world, int variant, engine::Object* parent) {
  return Build(world, {"Barn", kBarn}, PickVariant(kBarns, variant), parent);
}

}  // namespace scenes::models
