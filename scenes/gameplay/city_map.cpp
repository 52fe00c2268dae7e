// The City: a 3 x 3 grid of streets (x and z = -64, 0, 64) inside a low wall, downtown offices
// round the centre, a fenced park with a pond, sheep and rabbits in the north-east block, houses
// along the north and south edges, cars driving the ring road and parked along the streets.
//
// Measures: roads are 10 wide with a 3 wide pavement each side, so a pavement's middle lies 6.5
// from the road's centre line; traffic keeps 2 right of the centre line, parked vehicles 3.8.
#include <cmath>

#include "scenes/gameplay/layout.h"

namespace scenes::gameplay_scene {
namespace {

using gameplay::Target;
using enum BuildingKind;
using enum PropKind;

constexpr glm::vec3 kGrass{0.42f, 0.6f, 0.32f};
constexpr glm::vec3 kPaving{0.6f, 0.6f, 0.58f};
constexpr glm::vec3 kWater{0.25f, 0.45f, 0.62f};

// A walk back and forth between two points.
Loop Beat(float x0, float z0, float x1, float z1) { return {{x0, z0}, {x1, z1}}; }
// A walk round a rectangle, starting at its first corner (x0, z0) towards (x0, z1); the corner a
// captor starts on is the one furthest from the spawns.
Loop Ring(float x0, float z0, float x1, float z1) { return {{x0, z0}, {x0, z1}, {x1, z1}, {x1, z0}}; }

std::vector<RoadPiece> Roads() {
  std::vector<RoadPiece> roads;
  // Between crossings: 55 long at the edges, 54 inside.
  const float centres[] = {-96.5f, -32, 32, 96.5f};
  const float lengths[] = {55, 54, 54, 55};
  for (float line : {-64.0f, 0.0f, 64.0f}) {
    for (int i = 0; i < 4; ++i) {
      roads.push_back({{line, centres[i], 0}, lengths[i]});
      roads.push_back({{centres[i], line, 90}, lengths[i]});
    }
  }
  return roads;
}

std::vector<Spot> Crossings() {
  std::vector<Spot> crossings;
  for (float x : {-64.0f, 0.0f, 64.0f})
    for (float z : {-64.0f, 0.0f, 64.0f}) crossings.push_back({x, z});
  return crossings;
}

models::OfficeStyle Style(float height, int variant, float width = 14) {
  return {width, 14, height, variant};
}

std::vector<Building> Buildings() {
  return {
      // Downtown, round the central crossing; each faces its nearest street.
      {Office, {-44, -44, 180}, Style(22, 0)},
      {Office, {-20, -44, 90}, Style(30, 1)},
      {Office, {-44, -20, -90}, Style(18, 2)},
      {Office, {-20, -20, 90}, Style(26, 3)},
      {Office, {20, -44, -90}, Style(28, 4)},
      {Office, {44, -44, 180}, Style(16, 0)},
      {Office, {20, -20, -90}, Style(24, 1)},
      {Office, {44, -20, 90}, Style(20, 2)},
      {Office, {-44, 20, -90}, Style(20, 3)},
      {Office, {-20, 20, 90}, Style(28, 4)},
      {Office, {-44, 44, 0}, Style(16, 0)},
      {Office, {-20, 44, 90}, Style(22, 1)},
      // Shops and offices along the south edge and the east and west sides.
      {Office, {-44, -96, 0}, Style(12, 2, 16)},
      {Office, {-20, -96, 0}, Style(14, 3, 16)},
      {Office, {20, -96, 0}, Style(12, 4, 16)},
      {Office, {44, -96, 0}, Style(18, 0, 16)},
      {Office, {-98, -44, 90}, Style(16, 1)},
      {Office, {-98, -20, 90}, Style(12, 2)},
      {Office, {-98, 20, 90}, Style(20, 3)},
      {Office, {-98, 44, 90}, Style(14, 4)},
      {Office, {98, -44, -90}, Style(14, 0)},
      {Office, {98, -20, -90}, Style(22, 1)},
      {Office, {98, 20, -90}, Style(12, 2)},
      {Office, {98, 44, -90}, Style(18, 3)},
  };
}

std::vector<Prop> Props() {
  std::vector<Prop> props;
  // Lamp posts on the pavements of the two middle streets, arms over the road.
  for (float along = -112; along <= 112; along += 24) {
    if (std::abs(along) < 12 || std::abs(std::abs(along) - 64) < 10) continue;
    props.push_back({Lamp, {7.6f, along, -90}});
    props.push_back({Lamp, {-7.6f, along + 12, 90}});
    props.push_back({Lamp, {along, 7.6f, 180}});
    props.push_back({Lamp, {along + 12, -7.6f, 0}});
  }
  // Parked cars, clear of the bus stops, the captors' trucks and the spawns.
  const Spot cars[] = {{3.8f, -70, 0, 0},   {-3.8f, -22, 180, 1}, {3.8f, 22, 0, 2},     {-3.8f, 70, 180, 3},
                       {-22, 3.8f, 90, 4},  {22, -3.8f, -90, 5},  {-78, -3.8f, -90, 1}, {78, 3.8f, 90, 2},
                       {-67.8f, -90, 0, 3}, {67.8f, 90, 180, 4}};
  for (const Spot& car : cars) props.push_back({Car, car});
  // The park: a fence with a gate in the middle of each side, trees round the pond.
  for (float z : {10.0f, 36.0f}) {
    props.push_back({Fence, {10, z, 0, 0}, 18});
    props.push_back({Fence, {54, z, 0, 0}, 18});
  }
  for (float x : {10.0f, 36.0f}) {
    props.push_back({Fence, {x, 10, 90, 0}, 18});
    props.push_back({Fence, {x, 54, 90, 0}, 18});
  }
  const Spot parkTrees[] = {{16, 30, 0, 1}, {48, 32, 0, 2}, {30, 16, 0, 0}, {34, 48, 0, 1}, {22, 48, 0, 2}};
  for (const Spot& tree : parkTrees) props.push_back({Tree, tree});
  // Gardens behind the houses of the north and south edges.
  for (float x : {-106.0f, -90.0f, -40.0f, -24.0f, 24.0f, 40.0f, 90.0f, 106.0f})
    props.push_back({Tree, {x, 104, 0, static_cast<int>(x) & 1 ? 1 : 2}});
  for (float x : {-106.0f, -90.0f, 90.0f, 106.0f}) props.push_back({Tree, {x, -104, 0, 1}});
  return props;
}

const Scenery kScenery{
    .walkable = {-120, -120, 120, 120},
    .ground = {-300, -300, 300, 300},
    .groundColour = kGrass,
    .edgeColour = {0.62f, 0.6f, 0.56f},
    .edgeHeight = 2.5f,
    .patches = {{{-56, -56, -8, -8}, kPaving},
                {{8, -56, 56, -8}, kPaving},
                {{-56, 8, -8, 56}, kPaving},
                {{-56, -124, 56, -72}, kPaving},
                {{-124, -56, -72, 56}, kPaving},
                {{72, -56, 124, 56}, kPaving},
                {{26, 26, 38, 38}, kWater, 0.015f}},
    .roads = Roads(),
    .crossings = Crossings(),
    .buildings = Buildings(),
    .props = Props(),
    .strollers = {{Target::Sheep, 0, Ring(14, 14, 24, 22)},
                  {Target::Sheep, 1, Ring(42, 14, 52, 22)},
                  {Target::Rabbit, 0, Ring(14, 42, 20, 50)},
                  {Target::Rabbit, 1, Ring(44, 42, 52, 50)}},
    // The ring road, driven anticlockwise seen from above on its inner lanes; its corners at the
    // four outer crossings and the four middle ones.
    .traffic = {{.route = {{-62, -62}, {-62, 0}, {-62, 62}, {0, 62}, {62, 62}, {62, 0}, {62, -62}, {0, -62}},
                 .speed = 7,
                 .vehicles = {{Car, 0, 0}, {Car, 2, 2}, {Car, 4, 5}}}},
    .fogDensity = 0.008f,
};

const Places kPlaces{
    .walks = {{
        // Men: beats along the pavements.
        {Beat(6.5f, -53, 6.5f, -11),     Beat(-6.5f, 11, -6.5f, 53),   Beat(6.5f, 11, 6.5f, 53),
         Beat(-6.5f, -53, -6.5f, -11),   Beat(6.5f, -116, 6.5f, -76),  Beat(-6.5f, 76, -6.5f, 116),
         Beat(57.5f, -53, 57.5f, -11),   Beat(-57.5f, 11, -57.5f, 53), Beat(70.5f, 11, 70.5f, 53),
         Beat(-70.5f, -53, -70.5f, -11), Beat(-53, 6.5f, -11, 6.5f),   Beat(11, -6.5f, 53, -6.5f),
         Beat(-53, -6.5f, -11, -6.5f),   Beat(11, 6.5f, 53, 6.5f),     Beat(-53, -70.5f, -11, -70.5f),
         Beat(11, 70.5f, 53, 70.5f),     Beat(11, -57.5f, 53, -57.5f), Beat(-53, 57.5f, -11, 57.5f),
         Beat(-116, 70.5f, -76, 70.5f),  Beat(76, -70.5f, 116, -70.5f)},
        {},  // sheep live in the park
        {},  // rabbits too
        {},  // no cows in town
    }},
    .busStops = {{3.8f, -90, 0},
                 {-3.8f, -50, 180},
                 {3.8f, 50, 0},
                 {-3.8f, 90, 180},
                 {-90, 3.8f, 90},
                 {-50, -3.8f, -90},
                 {50, 3.8f, 90},
                 {90, -3.8f, -90},
                 {-67.8f, -30, 0},
                 {-67.8f, 30, 0},
                 {67.8f, -40, 180},
                 {67.8f, 40, 180},
                 {-30, 67.8f, 90},
                 {30, -67.8f, -90}},
    .houseLots = {{-114, 82, 180, 0},
                  {-98, 82, 180, 1},
                  {-82, 82, 180, 2},
                  {-48, 82, 180, 3},
                  {-32, 82, 180, 0},
                  {-16, 82, 180, 1},
                  {16, 82, 180, 2},
                  {32, 82, 180, 3},
                  {48, 82, 180, 0},
                  {82, 82, 180, 1},
                  {98, 82, 180, 2},
                  {114, 82, 180, 3},
                  {-114, -82, 0, 0},
                  {-98, -82, 0, 1},
                  {-82, -82, 0, 2},
                  {82, -82, 0, 3},
                  {98, -82, 0, 0},
                  {114, -82, 0, 1}},
    .patrols = {{Ring(-57.5f, -57.5f, -6.5f, -6.5f), {-32, -67.8f, 90}},
                {Ring(57.5f, -57.5f, 6.5f, -6.5f), {45, -67.8f, 90}},
                {Ring(-57.5f, 57.5f, -6.5f, 6.5f), {-67.8f, 45, 0}},
                {Beat(-6.5f, -76, -6.5f, -116), {-3.8f, -90, 0}},
                {Beat(6.5f, 76, 6.5f, 116), {3.8f, 92, 180}},
                {Beat(-76, -6.5f, -116, -6.5f), {-92, -3.8f, 90}},
                {Beat(76, 6.5f, 116, 6.5f), {92, 3.8f, -90}},
                {Beat(70.5f, -53, 70.5f, -11), {67.8f, -20, 0}}},
    .spawns = {{0, -108, 0},
               {-108, 0, 90},
               {108, 0, -90},
               {0, 108, 180},
               {-32, 0, 90},
               {32, 0, -90},
               {0, -32, 0},
               {0, 32, 180}},
};

}  // namespace

const Scenery& CityScenery() { return kScenery; }
const Places& CityPlaces() { return kPlaces; }

}  // namespace scenes::gameplay_scene
