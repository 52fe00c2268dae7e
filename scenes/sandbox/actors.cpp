// The walkers of the sandbox: prey of the four kinds on waypoint loops, and the ranger who
// patrols beside the parked cage truck.
#include "gameplay/level_targets.h"
#include "scenes/sandbox/detail/build.h"

namespace scenes::sandbox {
namespace {

using gameplay::Target;
using Corners = std::array<Spot, 4>;

struct PreyLoop {
  Target kind;
  int variant;
  Corners corners;  // walked in this order, from the first
};
// Men walk the pavements (between the kerb and the lamp posts), the rest the park and paddock.
const PreyLoop kPrey[] = {
    {Target::Male, 0, {{{5.8f, -62}, {5.8f, -30}, {7.9f, -30}, {7.9f, -62}}}},
    {Target::Male, 1, {{{-5.8f, -15}, {-5.8f, 15}, {-7.9f, 15}, {-7.9f, -15}}}},
    {Target::Male, 2, {{{5.8f, 34}, {5.8f, 60}, {7.9f, 60}, {7.9f, 34}}}},
    {Target::Male, 3, {{{-40, 30.8f}, {-12, 30.8f}, {-12, 32.9f}, {-40, 32.9f}}}},
    {Target::Sheep, 0, {{{20, 82}, {32, 82}, {32, 92}, {20, 92}}}},
    {Target::Sheep, 1, {{{40, 86}, {52, 86}, {52, 98}, {40, 98}}}},
    {Target::Rabbit, 0, {{{22, 104}, {30, 104}, {30, 110}, {22, 110}}}},
    {Target::Rabbit, 1, {{{40, 104}, {48, 104}, {48, 111}, {40, 111}}}},
    {Target::Cow, 0, {{{66, 70}, {78, 70}, {78, 80}, {66, 80}}}},
};

const Corners kRangerRoute{{{40, -70}, {40, -10}, {54, -10}, {54, -70}}};
const Spot kCageTruck{47, -40, 0, 0};
constexpr float kRangerSpeed = 2;

}  // namespace

void BuildPrey(Site& site) {
  engine::World& world = site.world;
  engine::Object& herd = world.CreateObject("Prey");
  engine::Object& routes = world.CreateObject("PreyRoutes", &herd);
  // Whichever kind and variant the stored choices name, the catch goes to this player's mouth.
  engine::Object* carry = site.player ? kit::FindCarryPoint(*site.player) : nullptr;
  const kit::CarryPoints carryPoints = carry ? kit::CarryPointsOf(*carry) : kit::CarryPoints{};
  for (const PreyLoop& loop : kPrey) {
    kit::BuildPrey(world, site.sounds, kit::PreyFor(loop.kind), loop.variant, herd, routes, loop.corners,
                   carryPoints);
    ++site.targets[gameplay::Index(loop.kind)];
  }
}

void BuildCaptor(Site& site) {
  engine::Object& patrol = site.world.CreateObject("Captor");
  kit::BuildCaptor(site.world, patrol, kCageTruck, kRangerRoute, {.patrol = kRangerSpeed});
}

}  // namespace scenes::sandbox
