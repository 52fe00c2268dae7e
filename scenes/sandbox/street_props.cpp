// The small breakables along the roads: lamp posts, trees, parked cars, two buses and the fences of
// the park and the paddock.
#include <cmath>

#include "gameplay/level_targets.h"
#include "scenes/models/models.h"
#include "scenes/sandbox/detail/build.h"

namespace scenes::sandbox {
namespace {

constexpr int kBusCode = 6;  // ObjectBreak: counts down the bus target
constexpr float kLampX = 6.9f;
constexpr float kLampSpacing = 24;

const Spot kBuses[] = {{-2.6f, -40, 180, 0}, {-45, 22.4f, -90, 2}};
const Spot kCars[] = {{3, -58, 0, 0}, {-3, -20, 180, 1},  {3, 2, 0, 2},         {-3, 66, 180, 3},
                      {3, 92, 0, 4},  {36, 27.6f, 90, 5}, {-24, 22.4f, -90, 1}, {70, 27.6f, 90, 3}};
const Spot kTrees[] = {{12, -66, 0, 1}, {12, -36, 0, 2}, {-12, -60, 0, 1}, {-12, -26, 0, 0},
                       {12, 8, 0, 1},   {-12, 8, 0, 2},  {12, 40, 0, 0},   {-12, 42, 0, 1},
                       {-12, 72, 0, 2}, {30, 96, 0, 0},  {46, 84, 0, 1},   {52, 110, 0, 2},
                       {18, 114, 0, 0}, {-46, 74, 0, 1}, {-48, 110, 0, 0}};

// Fences: a start point and the direction they run (yaw), each piece up to 26 long.
struct FenceRun {
  Spot start;
  float length;
};
const FenceRun kFences[] = {
    {{14, 76, 90}, 24}, {{38, 76, 90}, 20}, {{14, 76, 0}, 26}, {{58, 76, 0}, 26},  // park
    {{62, 66, 90}, 20}, {{62, 66, 0}, 18},  {{82, 66, 0}, 18},                     // paddock
};

void BuildLamps(Site& site, engine::Object& street) {
  for (float z = -94; z < 120; z += kLampSpacing) {
    if (std::abs(z - 25) < 8) continue;  // the crossing
    // The arm reaches over the road: the right-hand lamps face -X, the left-hand ones +X.
    for (const Spot& spot : {Spot{kLampX, z, -90}, Spot{-kLampX, z + kLampSpacing / 2, 90}}) {
      engine::Object& lamp = models::BuildLampPost(site.world, 0, &street);
      kit::AddWreckBreak(site.sounds, lamp);
      kit::Place(lamp, spot);
    }
  }
}

template <class Builder>
void BuildWrecking(Site& site, engine::Object& street, std::span<const Spot> spots, Builder build) {
  for (const Spot& spot : spots) {
    engine::Object& prop = build(spot.variant, street);
    kit::AddWreckBreak(site.sounds, prop);
    kit::Place(prop, spot);
  }
}

}  // namespace

void BuildStreetProps(Site& site) {
  engine::World& world = site.world;
  engine::Object& street = world.CreateObject("Street");
  BuildLamps(site, street);
  BuildWrecking(site, street, kCars,
                [&](int v, engine::Object& p) -> engine::Object& { return models::BuildCar(world, v, &p); });
  BuildWrecking(site, street, kTrees,
                [&](int v, engine::Object& p) -> engine::Object& { return models::BuildTree(world, v, &p); });
  for (const FenceRun& run : kFences) {
    engine::Object& fence = models::BuildFence(world, run.length, 0, &street);
    kit::AddWreckBreak(site.sounds, fence);
    kit::Place(fence, run.start);
  }
  for (const Spot& spot : kBuses) {
    engine::Object& bus = models::BuildBus(world, spot.variant, &street);
    kit::AddCountedBreak(site.world, site.sounds, bus, kBusCode);
    kit::Place(bus, spot);
    ++site.targets[gameplay::Index(gameplay::Target::Bus)];
  }
}

}  // namespace scenes::sandbox
