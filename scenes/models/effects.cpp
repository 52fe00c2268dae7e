// Effects shown when something is caught or broken: a burst of debris, a score popup and rubble.
#include "scenes/models/detail/parts.h"
#include "scenes/models/models.h"

namespace scenes::models {
namespace {

using namespace detail;
using enum Shape;
using enum Paint;

// Slots: Base, Second, Dark, Accent: the burst's chunks / the rubble's stones.
const Palette kBursts[] = {
    {Rgb(255, 210, 60), Rgb(255, 140, 30), Rgb(230, 60, 30), Rgb(255, 250, 220), Rgb(0, 0, 0), Rgb(0, 0, 0)},
    {Rgb(200, 30, 30), Rgb(240, 90, 70), Rgb(140, 20, 20), Rgb(255, 220, 200), Rgb(0, 0, 0), Rgb(0, 0, 0)},
    {Rgb(180, 176, 168), Rgb(140, 136, 130), Rgb(100, 98, 94), Rgb(220, 214, 200), Rgb(0, 0, 0),
     Rgb(0, 0, 0)},
};
// With a single palette, every variant wraps to index 0. The last two slots are fillers that the
// rubble table does not use.
const Palette kRubbles[] = {
    {Rgb(128, 126, 122), Rgb(100, 98, 94), Rgb(70, 68, 66), Rgb(150, 120, 90), Rgb(0, 0, 0), Rgb(0, 0, 0)},
};
// A lone palette rather than a list, handed to Build directly; the star reads only its first two
// slots.
const Palette kPopup = {Rgb(255, 206, 40), Rgb(255, 240, 150), Rgb(0, 0, 0),
                        Rgb(0, 0, 0),      Rgb(0, 0, 0),       Rgb(0, 0, 0)};

// The parts sit directly under the root with no joints, so Build adds no ModelPose, and scaling
// the root spreads and enlarges the whole burst evenly. The flash and ChunkE reach lowest, both
// 0.4 above the origin: 1.2 - 0.8 and 0.7 - 0.3.
const PartEntry kBurst[] = {
    Mesh("Flash", "", Sphere, {0, 1.2f, 0}, {1.6f, 1.6f, 1.6f}, Accent),
    Mesh("ChunkA", "", Box, {1.1f, 1.9f, 0.3f}, {0.5f, 0.5f, 0.5f}, Base, {20, 30, 10}),
    Mesh("ChunkB", "", Box, {-0.9f, 2.2f, -0.5f}, {0.45f, 0.45f, 0.45f}, Second, {40, 10, 30}),
    Mesh("ChunkC", "", Box, {0.3f, 2.6f, -1.0f}, {0.4f, 0.4f, 0.4f}, Dark, {10, 50, 20}),
    Mesh("ChunkD", "", Box, {-0.4f, 1.5f, 1.1f}, {0.5f, 0.5f, 0.5f}, Base, {30, 20, 60}),
    Mesh("ChunkE", "", Sphere, {0.8f, 0.7f, -0.9f}, {0.6f, 0.6f, 0.6f}, Second),
    Mesh("ChunkF", "", Sphere, {-1.1f, 0.9f, 0.7f}, {0.5f, 0.5f, 0.5f}, Dark),
};

// A star: two flattened cones point to point, spun upright, over a glowing disc.
const PartEntry kStar[] = {
    Mesh("Up", "", Cone, {0, 0.35f, 0}, {0.9f, 0.7f, 0.25f}),
    Mesh("Down", "", Cone, {0, -0.35f, 0}, {0.9f, 0.7f, 0.25f}, Base, {180, 0, 0}),
    Mesh("Glow", "", Sphere, {0, 0, 0}, {0.7f, 0.7f, 0.3f}, Second),
};

// SlabA is 0.8 thick and centred at 0.4, so it would lie exactly on the ground if level; its tilt
// about z pushes one edge about 0.2 below, and SlabC sinks by a similar amount. Place the root at
// ground level to keep the pile bedded in.
const PartEntry kRubble[] = {
    Mesh("SlabA", "", Box, {0, 0.4f, 0}, {3.0f, 0.8f, 2.4f}, Base, {0, 20, 6}),
    Mesh("SlabB", "", Box, {1.2f, 0.9f, 0.6f}, {1.6f, 0.7f, 1.2f}, Second, {15, 40, 10}),
    Mesh("SlabC", "", Box, {-1.0f, 0.5f, -0.8f}, {1.4f, 1.0f, 1.1f}, Dark, {0, 65, 18}),
    Mesh("Splinter", "", Box, {0.3f, 1.2f, -0.4f}, {0.25f, 0.25f, 2.2f}, Accent, {25, 30, 0}),
};

}  // namespace

// Three palettes, so variant 4 gives the second one; the shape is the same for all of them.
engine::Object& BuildBurst(engine::World& world, int variant, engine::Object* parent) {
  return Build(world, {"Burst", kBurst}, PickVariant(kBursts, variant), parent);
}

// The star is centred on the root's origin instead of standing on it, so half of it hangs below
// wherever the root is placed.
engine::Object& BuildScorePopup(engine::World& world, engine::Object* parent) {
  return Build(world, {"ScorePopup", kStar}, kPopup, parent);
}

engine::Object& BuildRubble(engine::World& world, int variant, engine::Object* parent) {
  return Build(world, {"Rubble", kRubble}, PickVariant(kRubbles, variant), parent);
}

}  // namespace scenes::models
