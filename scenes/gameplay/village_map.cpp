// The Village: dirt lanes crossing at the green (x and z = 0) inside a ring lane (x and z = +-70)
// that carts drive, a sheep paddock to the north-east, a cow pasture to the north-west, fields
// with rabbits to the south-east and cottages round a pond to the south-west; farmhouses and
// barns outside the ring, a hedge round it all.
//
// Measures: lanes are 8 wide; people walk the verges 6 from a lane's middle; carts keep 1.5 inside
// the ring lane's middle, parked trucks 1.5 outside it.
#include "scenes/gameplay/layout.h"

namespace scenes::gameplay_scene {
namespace {

using gameplay::Target;
using enum BuildingKind;
using enum PropKind;

constexpr glm::vec3 kMeadow{0.47f, 0.64f, 0.3f};
constexpr glm::vec3 kDirt{0.58f, 0.47f, 0.33f};
constexpr glm::vec3 kPasture{0.4f, 0.58f, 0.28f};
constexpr glm::vec3 kWheat{0.84f, 0.74f, 0.38f};
constexpr glm::vec3 kCabbage{0.33f, 0.52f, 0.24f};
constexpr glm::vec3 kWater{0.25f, 0.45f, 0.62f};

Loop Beat(float x0, float z0, float x1, float z1) { return {{x0, z0}, {x1, z1}}; }
Loop Ring(float x0, float z0, float x1, float z1) { return {{x0, z0}, {x0, z1}, {x1, z1}, {x1, z0}}; }

// Pens: the cells of a paddock (3 across, 2 or 3 deep), each walked round 2 inside its edges.
std::vector<Loop> Pens(float x0, float z0, int rows) {
  std::vector<Loop> pens;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < 3; ++column) {
      const float x = x0 + 15.0f * static_cast<float>(column);
      const float z = z0 + (rows == 2 ? 24.0f : 15.0f) * static_cast<float>(row);
      pens.push_back(Ring(x + 2, z + 2, x + 10, z + (rows == 2 ? 16.0f : 10.0f)));
    }
  }
  return pens;
}

// A fence round a square paddock with a gate in the middle of each side.
void AddPaddock(std::vector<Prop>& props, float x0, float z0, float size) {
  const float piece = size / 2 - 4;
  for (float along : {x0, x0 + size / 2 + 4}) {
    props.push_back({Fence, {along, z0, 90, 1}, piece});
    props.push_back({Fence, {along, z0 + size, 90, 1}, piece});
  }
  for (float along : {z0, z0 + size / 2 + 4}) {
    props.push_back({Fence, {x0, along, 0, 1}, piece});
    props.push_back({Fence, {x0 + size, along, 0, 1}, piece});
  }
}

std::vector<Prop> Props() {
  std::vector<Prop> props;
  AddPaddock(props, 14, 14, 46);   // sheep
  AddPaddock(props, -60, 14, 46);  // cows
  AddPaddock(props, 14, -60, 46);  // fields
  const Spot trees[] = {{-30, -28, 0, 1},   {-56, -30, 0, 2},  {-28, -56, 0, 0}, {-58, -58, 0, 1},
                        {84, 84, 0, 0},     {-84, 84, 0, 1},   {84, -60, 0, 2},  {-96, 16, 0, 1},
                        {96, 12, 0, 0},     {12, 96, 0, 2},    {-12, -96, 0, 0}, {100, 100, 0, 1},
                        {-100, -100, 0, 2}, {-100, 100, 0, 0}, {100, -100, 0, 1}};
  for (const Spot& tree : trees) props.push_back({Tree, tree});
  const Spot hay[] = {{80, 36, 0}, {82, 40, 30}, {-80, 38, 0}, {-82, 42, 60}, {80, -84, 0}};
  for (const Spot& bale : hay) props.push_back({Hay, bale});
  const Spot carts[] = {{-12, 88, 0, 1}, {86, -20, 90, 0}, {-86, -66, 0, 2}};
  for (const Spot& cart : carts) props.push_back({Cart, cart});
  return props;
}

const Scenery kScenery{
    .walkable = {-106, -106, 106, 106},
    .ground = {-300, -300, 300, 300},
    .groundColour = kMeadow,
    .edgeColour = {0.22f, 0.42f, 0.2f},
    .edgeHeight = 3,
    .patches = {{{-4, -110, 4, 110}, kDirt, 0.012f},
                {{-110, -4, 110, 4}, kDirt, 0.013f},
                {{-74, 66, 74, 74}, kDirt, 0.014f},
                {{-74, -74, 74, -66}, kDirt, 0.014f},
                {{66, -74, 74, 74}, kDirt, 0.015f},
                {{-74, -74, -66, 74}, kDirt, 0.015f},
                {{14, 14, 60, 60}, kPasture},
                {{-60, 14, -14, 60}, kPasture},
                {{14, -60, 30, -14}, kWheat},
                {{30, -60, 45, -14}, kCabbage},
                {{45, -60, 60, -14}, kWheat},
                {{-52, -52, -34, -34}, kWater, 0.016f}},
    .roads = {},
    .crossings = {},
    .buildings = {{House, {88, 24, -90, 0}},
                  {Barn, {88, 54, -90, 0}},
                  {House, {-88, 24, 90, 1}},
                  {Barn, {-88, 56, 90, 0}},
                  {House, {-88, -24, 90, 2}},
                  {House, {-88, -46, 90, 3}},
                  {House, {-24, -88, 0, 1}},
                  {House, {-46, -88, 0, 2}},
                  {Barn, {90, -88, -90, 0}}},
    .props = Props(),
    .strollers = {},
    .traffic = {{.route = {{-68.5f, -68.5f},
                           {-68.5f, 0},
                           {-68.5f, 68.5f},
                           {0, 68.5f},
                           {68.5f, 68.5f},
                           {68.5f, 0},
                           {68.5f, -68.5f},
                           {0, -68.5f}},
                 .speed = 4,
                 .vehicles = {{Cart, 0, 1}, {Cart, 1, 5}}}},
    .fogDensity = 0.007f,
};

const Places kPlaces{
    .walks = {{
        // Villagers walk the verges of the two lanes through the green.
        {Beat(6, 12, 6, 60), Beat(-6, 12, -6, 60), Beat(6, -60, 6, -12), Beat(-6, -60, -6, -12),
         Beat(12, 6, 60, 6), Beat(12, -6, 60, -6), Beat(-60, 6, -12, 6), Beat(-60, -6, -12, -6),
         Beat(6, 80, 6, 104), Beat(-6, -104, -6, -80)},
        Pens(16, 16, 2),   // sheep: the paddock
        Pens(16, -58, 3),  // rabbits: the fields
        Pens(-58, 16, 2),  // cows: the pasture
    }},
    .busStops = {},
    .houseLots = {},
    .patrols = {{Ring(64, 64, 10, 10), {36, 71.5f, 90}},
                {Ring(-64, 64, -10, 10), {-50, 71.5f, 90}},
                {Ring(64, -64, 10, -10), {20, -71.5f, 90}},
                {Beat(76, -60, 76, -10), {71.5f, -36, 0}},
                {Beat(-76, 60, -76, 10), {-71.5f, 36, 0}},
                {Beat(-60, 76, -10, 76), {-20, 71.5f, 90}},
                {Beat(60, -76, 10, -76), {50, -71.5f, 90}},
                {Ring(-60, -60, -24, -24), {-71.5f, -40, 0}},
                // Through the sheep paddock and the pasture, gate to gate between their rows of pens,
                // from the trucks of P0 and P1 (never fielded with them).
                {Beat(62, 37, 12, 37), {36, 71.5f, 90}},
                {Beat(-62, 37, -12, 37), {-50, 71.5f, 90}}},
    .spawns = {{0, -100, 0},
               {0, 100, 180},
               {-100, 0, 90},
               {100, 0, -90},
               {0, -40, 0},
               {0, 40, 180},
               {-40, 0, 90},
               {40, 0, -90},
               {90, 90, -135},
               {-90, 90, 135},
               {-90, -90, 45}},
};

}  // namespace

const Scenery& VillageScenery() { return kScenery; }
const Places& VillagePlaces() { return kPlaces; }

}  // namespace scenes::gameplay_scene
