// A map from its scenery table: ground, edge, roads and lanes, buildings, props, the animals and
// the traffic that belong to the place.
#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/physics.h"
#include "engine/render/scene_render.h"
#include "gameplay/game_controller.h"
#include "gameplay/waypoin_controller.h"
#include "scenes/gameplay/detail.h"
#include "scenes/models/models.h"

namespace scenes::gameplay_scene {
namespace {

using engine::render::MeshId;

constexpr float kEdgeThickness = 2;

// Places the part relative to its parent, so a model is assembled round its own origin and moves
// as one when kit::Place sets the whole.
engine::Object& Part(engine::World& world, const char* name, engine::Object& parent, MeshId mesh,
                     glm::vec3 position, glm::vec3 scale, glm::vec3 colour) {
  engine::Object& part = world.CreateObject(name, &parent);
  part.SetLocalPosition(position);
  part.SetLocalScale(scale);
  part.AddComponent<engine::MeshRenderer>(mesh, colour);
  return part;
}

// A farm cart: a plank bed heaped with hay on two big wheels, shaft forward (+Z).
engine::Object& BuildCart(engine::World& world, int variant, engine::Object& parent) {
  static constexpr glm::vec3 kWood[] = {{0.5f, 0.33f, 0.2f}, {0.42f, 0.3f, 0.22f}, {0.55f, 0.25f, 0.18f}};
  // Any variant gives a valid colour: negatives count as 0 and larger numbers wrap, so 4 picks
  // entry 1.
  const glm::vec3 wood = kWood[static_cast<std::size_t>(std::max(variant, 0)) % std::size(kWood)];
  engine::Object& cart = world.CreateObject("Cart", &parent);
  Part(world, "Bed", cart, MeshId::Box, {0, 1.1f, 0}, {2, 0.3f, 3.4f}, wood);
  Part(world, "Hay", cart, MeshId::Box, {0, 1.65f, -0.1f}, {1.8f, 0.8f, 3}, {0.86f, 0.76f, 0.4f});
  for (float side : {-1.15f, 1.15f}) {
    engine::Object& wheel = Part(world, "Wheel", cart, MeshId::Cylinder, {side, 0.8f, -0.4f},
                                 {1.6f, 0.2f, 1.6f}, {0.3f, 0.22f, 0.16f});
    // The cylinder stands upright until turned; on its side, the 0.2 becomes the wheel's thickness
    // along x and the 1.6 its diameter, so a centre 0.8 up sets it on the ground.
    wheel.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
  }
  Part(world, "Shaft", cart, MeshId::Box, {0, 0.9f, 2.6f}, {0.9f, 0.12f, 1.8f}, wood);
  return cart;
}

engine::Object& BuildHay(engine::World& world, engine::Object& parent) {
  engine::Object& bale = world.CreateObject("Hay", &parent);
  engine::Object& roll =
      Part(world, "Roll", bale, MeshId::Cylinder, {0, 0.8f, 0}, {1.6f, 1.4f, 1.6f}, {0.86f, 0.74f, 0.38f});
  // Laid on its side as the cart's wheels are, 1.4 long and resting on the ground.
  roll.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
  return bale;
}

void BuildGround(Site& site, engine::Object& root, const Scenery& scenery) {
  engine::World& world = site.world;
  const Area& ground = scenery.ground;
  engine::Object& plane = Part(world, "Ground", root, MeshId::Plane,
                               {(ground.x0 + ground.x1) / 2, 0, (ground.z0 + ground.z1) / 2},
                               {ground.x1 - ground.x0, 1, ground.z1 - ground.z0}, scenery.groundColour);
  plane.GetComponent<engine::MeshRenderer>()->castsShadow = false;
  // The floor for buildings the animal knocks away: a slab whose top is the ground.
  engine::Object& floor = world.CreateObject("Floor", &root);
  // Two thick and centred at -1, it spans -2 to 0. It is centred on the root, not on the ground
  // area, so the two match for an area centred on the origin, as the City's is.
  floor.AddComponent<engine::BoxCollider>(glm::vec3(ground.x1 - ground.x0, 2, ground.z1 - ground.z0),
                                          glm::vec3(0, -1, 0));
  for (const GroundPatch& patch : scenery.patches) {
    const Area& a = patch.area;
    engine::Object& piece =
        Part(world, "Patch", root, MeshId::Plane, {(a.x0 + a.x1) / 2, patch.lift, (a.z0 + a.z1) / 2},
             {a.x1 - a.x0, 1, a.z1 - a.z0}, patch.colour);
    piece.GetComponent<engine::MeshRenderer>()->castsShadow = false;
  }
  // The wall or hedge just outside the walkable area.
  const Area& w = scenery.walkable;
  // Centre line of the edge: 5 out, so with a thickness of 2 its inner face is 4 past the walkable
  // area and its outer face 6.
  const float out = 4 + kEdgeThickness / 2;
  const float h = scenery.edgeHeight;
  // Each side reaches the outer faces of its neighbours, which closes the corners: for the City
  // 240 + 10 + 2 = 252, or -126 to 126. The sides are meshes without colliders.
  const float spanX = w.x1 - w.x0 + 2 * out + kEdgeThickness;
  const float spanZ = w.z1 - w.z0 + 2 * out + kEdgeThickness;
  const float midX = (w.x0 + w.x1) / 2, midZ = (w.z0 + w.z1) / 2;
  Part(world, "Edge", root, MeshId::Box, {midX, h / 2, w.z0 - out}, {spanX, h, kEdgeThickness},
       scenery.edgeColour);
  Part(world, "Edge", root, MeshId::Box, {midX, h / 2, w.z1 + out}, {spanX, h, kEdgeThickness},
       scenery.edgeColour);
  Part(world, "Edge", root, MeshId::Box, {w.x0 - out, h / 2, midZ}, {kEdgeThickness, h, spanZ},
       scenery.edgeColour);
  Part(world, "Edge", root, MeshId::Box, {w.x1 + out, h / 2, midZ}, {kEdgeThickness, h, spanZ},
       scenery.edgeColour);
}

void BuildStreets(Site& site, engine::Object& root, const Scenery& scenery) {
  // Road pieces stop where crossings begin: the City's piece 54 long centred on 32 runs from 5 to
  // 59, between the 10 wide crossings at 0 and 64.
  for (const RoadPiece& road : scenery.roads)
    kit::Place(models::BuildRoad(site.world, road.length, &root), road.spot);
  for (const Spot& crossing : scenery.crossings)
    kit::Place(models::BuildCrossing(site.world, &root), crossing);
}

void BuildBuildings(Site& site, engine::Object& root, const Scenery& scenery) {
  engine::World& world = site.world;
  for (const Building& entry : scenery.buildings) {
    // A new BuildingKind needs its own case, because the pointer is used right after the switch.
    engine::Object* building = nullptr;
    switch (entry.kind) {
      case BuildingKind::Office:
        building = &models::BuildOffice(world, entry.style, &root);
        break;
      case BuildingKind::House:
        building = &models::BuildHouse(world, entry.spot.variant, &root);
        break;
      case BuildingKind::Barn:
        building = &models::BuildBarn(world, entry.spot.variant, &root);
        break;
    }
    // These buildings belong to the map and get no counted break, unlike the houses
    // BuildCountedProps adds per level.
    kit::AddShakeBreak(world, site.sounds, *building);
    kit::Place(*building, entry.spot);
    site.obstacles.emplace_back(building->GetComponent<engine::BoxCollider>());
  }
}

engine::Object& BuildProp(Site& site, engine::Object& parent, const Prop& prop) {
  engine::World& world = site.world;
  const int variant = prop.spot.variant;
  // Serves both standing props and the vehicles of BuildTraffic, and leaves placing to the caller.
  // Only fences use the length.
  switch (prop.kind) {
    case PropKind::Tree:
      return models::BuildTree(world, variant, &parent);
    case PropKind::Lamp:
      return models::BuildLampPost(world, variant, &parent);
    case PropKind::Car:
      return models::BuildCar(world, variant, &parent);
    case PropKind::Fence:
      return models::BuildFence(world, prop.length, variant, &parent);
    case PropKind::Cart:
      return BuildCart(world, variant, parent);
    case PropKind::Hay:
      return BuildHay(world, parent);
  }
  // Reached only by a kind without a case, which becomes a tree.
  return models::BuildTree(world, variant, &parent);
}

void BuildProps(Site& site, engine::Object& root, const Scenery& scenery) {
  engine::Object& props = site.world.CreateObject("Props", &root);
  for (const Prop& prop : scenery.props) {
    engine::Object& built = BuildProp(site, props, prop);
    kit::AddWreckBreak(site.sounds, built);
    kit::Place(built, prop.spot);
  }
}

void BuildTraffic(Site& site, engine::Object& root, const Scenery& scenery, state::Map map) {
  engine::World& world = site.world;
  engine::Object& traffic = world.CreateObject("Traffic", &root);
  for (std::size_t i = 0; i < scenery.traffic.size(); ++i) {
    const Traffic& entry = scenery.traffic[i];
    engine::Object& path = world.CreateObject("TrafficRoute", &traffic);
    std::vector<engine::Ref<engine::Object>> route;
    // The waypoints are built once per traffic entry and shared by its vehicles; each vehicle gets
    // its own order from DriveRoute.
    for (const Spot& corner : entry.route) route.emplace_back(kit::AddWaypoint(world, path, corner));
    for (const Traffic::Vehicle& vehicle : entry.vehicles) {
      // The zero spot is not used for placing: DriveRoute moves the vehicle to its start corner.
      engine::Object& built = BuildProp(site, traffic, {vehicle.kind, {0, 0, 0, vehicle.variant}});
      kit::AddWreckBreak(site.sounds, built);
      DriveRoute(built, route, vehicle.startCorner, entry.speed);
    }
    // Only the first entry's route is kept; BuildCountedProps later sends the levels' moving buses
    // along it, at that entry's speed.
    if (i == 0) site.trafficRoute[MapSlot(map)] = route;
  }
}

void BuildStrollers(Site& site, engine::Object& root, const Scenery& scenery) {
  if (scenery.strollers.empty()) return;
  engine::World& world = site.world;
  engine::Object& herd = world.CreateObject("Strollers", &root);
  engine::Object& routes = world.CreateObject("StrollerRoutes", &herd);
  for (const Stroller& stroller : scenery.strollers) {
    // Built the same way as a level's prey, but under the map's root, so they are there whichever
    // level is open.
    kit::BuildPrey(world, site.sounds, kit::PreyFor(stroller.kind), stroller.variant, herd, routes,
                   stroller.loop, site.carry);
  }
}

}  // namespace

void DriveRoute(engine::Object& walker, const std::vector<engine::Ref<engine::Object>>& route, int start,
                float speed) {
  auto& controller = walker.AddComponent<WaypoinController>();
  const std::size_t count = route.size();
  if (count == 0) return;
  // Rotates the closed route to begin at the start corner: with 8 corners and a start of 5 the
  // waypoints run 5, 6, 7, then 0 to 4. A negative start counts as 0, and 9 wraps to 1.
  const std::size_t first = static_cast<std::size_t>(std::max(start, 0)) % count;
  for (std::size_t i = 0; i < count; ++i) controller.waypoints.push_back(route[(first + i) % count]);
  controller.movementSpeed = speed;
  walker.SetPosition(route[first]->Position());
  // A route of one corner has no next corner to face, so the walker keeps its rotation.
  if (count > 1) walker.LookAt(route[(first + 1) % count]->Position());
}

void BuildMap(Site& site, state::Map map) {
  const Scenery& scenery = Layout(map).scenery;
  engine::Object& root = site.world.CreateObject(map == state::Map::City ? "City" : "Village");
  BuildGround(site, root, scenery);
  BuildStreets(site, root, scenery);
  BuildBuildings(site, root, scenery);
  BuildProps(site, root, scenery);
  BuildTraffic(site, root, scenery, map);
  BuildStrollers(site, root, scenery);
  BuildBeyond(site, root, map);
  // The map stays inactive until something activates its root. site.maps has it even when there is
  // no controller to receive it.
  root.SetActive(false);
  site.maps[MapSlot(map)] = &root;
  if (site.controller)
    (site.controller->*(map == state::Map::City ? &GameController::City : &GameController::Village)) =
        engine::Ref<engine::Object>(root);
}

}  // namespace scenes::gameplay_scene
