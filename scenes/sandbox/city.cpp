// The ground, roads and buildings of the sandbox block. The main road runs along Z through x = 0,
// crossed by a road along X at z = 25; offices line the main road, houses and a barn stand further
// out.
#include "engine/physics/physics.h"
#include "engine/render/scene_render.h"
#include "gameplay/level_targets.h"
#include "scenes/models/models.h"
#include "scenes/sandbox/detail/build.h"

namespace scenes::sandbox {
namespace {

constexpr float kCrossZ = 25;
constexpr int kBuildingCode = 7;  // ObjectBreak: counts down the building target

struct Office {
  Spot spot;
  models::OfficeStyle style;
};

// Offices face the main road.
const Office kOffices[] = {
    {{22, -82, -90}, {14, 14, 22, 0}}, {{24, -52, -90}, {16, 14, 30, 1}}, {{20, -20, -90}, {12, 12, 16, 2}},
    {{-22, -76, 90}, {16, 14, 26, 3}}, {{-20, -44, 90}, {12, 12, 14, 4}}, {{-24, -8, 90}, {14, 16, 20, 0}},
    {{25, 54, -90}, {14, 14, 28, 2}},  {{-23, 58, 90}, {12, 14, 18, 1}},
};
const Spot kHouses[] = {{-17, 84, 90, 0}, {-17, 101, 90, 1}, {-35, 92, 90, 2}};
const Spot kBarn{72, 88, -90, 0};

// Pavement under the four blocks (x from, x to, z from, z to).
struct Block {
  float x0, x1, z0, z1;
};
const Block kBlocks[] = {{8, 60, -100, 18}, {-60, -8, -100, 18}, {8, 60, 32, 120}, {-60, -8, 32, 120}};

void BuildGround(Site& site, engine::Object& city) {
  engine::Object& ground = site.world.CreateObject("Ground", &city);
  ground.SetLocalScale({400, 1, 400});
  ground.AddComponent<engine::MeshRenderer>(engine::render::MeshId::Plane, glm::vec3(0.42f, 0.6f, 0.32f));
  // The floor for buildings the animal knocks away: a slab whose top is the ground.
  engine::Object& floor = site.world.CreateObject("Floor", &city);
  floor.AddComponent<engine::BoxCollider>(glm::vec3(400, 2, 400), glm::vec3(0, -1, 0));
  for (const Block& block : kBlocks) {
    engine::Object& paving = site.world.CreateObject("Paving", &city);
    paving.SetPosition({(block.x0 + block.x1) / 2, 0.01f, (block.z0 + block.z1) / 2});
    paving.SetLocalScale({block.x1 - block.x0, 1, block.z1 - block.z0});
    paving.AddComponent<engine::MeshRenderer>(engine::render::MeshId::Plane, glm::vec3(0.6f, 0.6f, 0.58f));
  }
}

void BuildRoads(Site& site, engine::Object& city) {
  // Main road: south of the crossing 120 long, north of it 90 long; the cross road both ways.
  const Spot pieces[] = {
      {0, kCrossZ - 65, 0}, {0, kCrossZ + 50, 0}, {-62.5f, kCrossZ, 90}, {62.5f, kCrossZ, 90}};
  const float lengths[] = {120, 90, 115, 115};
  for (std::size_t i = 0; i < std::size(pieces); ++i)
    kit::Place(models::BuildRoad(site.world, lengths[i], &city), pieces[i]);
  kit::Place(models::BuildCrossing(site.world, &city), {0, kCrossZ, 0});
}

void AddObstacle(Site& site, engine::Object& building) {
  site.obstacles.emplace_back(building.GetComponent<engine::BoxCollider>());
}

void BuildBuildings(Site& site, engine::Object& city) {
  for (const Office& office : kOffices) {
    engine::Object& building = models::BuildOffice(site.world, office.style, &city);
    kit::AddShakeBreak(site.world, site.sounds, building);
    kit::Place(building, office.spot);
    AddObstacle(site, building);
  }
  for (const Spot& spot : kHouses) {
    engine::Object& house = models::BuildHouse(site.world, spot.variant, &city);
    kit::AddCountedBreak(site.world, site.sounds, house, kBuildingCode);
    kit::Place(house, spot);
    AddObstacle(site, house);
    ++site.targets[gameplay::Index(gameplay::Target::Building)];
  }
  engine::Object& barn = models::BuildBarn(site.world, kBarn.variant, &city);
  kit::AddShakeBreak(site.world, site.sounds, barn);
  kit::Place(barn, kBarn);
  AddObstacle(site, barn);
}

}  // namespace

void BuildCity(Site& site) {
  engine::Object& city = site.world.CreateObject("City");
  BuildGround(site, city);
  BuildRoads(site, city);
  BuildBuildings(site, city);
}

}  // namespace scenes::sandbox
