// Vehicles: the bus, the car and the captor's cage truck. Wheels are cylinders turned onto X.
#include "scenes/models/cage_hold.h"
#include "scenes/models/detail/parts.h"
#include "scenes/models/models.h"

namespace scenes::models {
namespace {

using namespace detail;
using enum Shape;
using enum Paint;

const glm::vec3 kWheelTurn{0, 0, 90};

// Slots: Base body, Second tail lights, Dark tyres and bumpers, Accent glass, Light roof and trim,
// Eye headlights.
const Palette kBuses[] = {
    {Rgb(246, 190, 30), Rgb(200, 30, 30), Rgb(30, 30, 32), Rgb(46, 62, 84), Rgb(240, 240, 236),
     Rgb(255, 250, 210)},
    {Rgb(200, 40, 36), Rgb(200, 30, 30), Rgb(30, 30, 32), Rgb(46, 62, 84), Rgb(240, 240, 236),
     Rgb(255, 250, 210)},
    {Rgb(40, 110, 190), Rgb(200, 30, 30), Rgb(30, 30, 32), Rgb(46, 62, 84), Rgb(240, 240, 236),
     Rgb(255, 250, 210)},
    {Rgb(60, 150, 80), Rgb(200, 30, 30), Rgb(30, 30, 32), Rgb(46, 62, 84), Rgb(240, 240, 236),
     Rgb(255, 250, 210)},
};
const Palette kCars[] = {
    {Rgb(210, 40, 40), Rgb(190, 20, 20), Rgb(28, 28, 30), Rgb(50, 66, 88), Rgb(0, 0, 0), Rgb(255, 250, 210)},
    {Rgb(40, 90, 200), Rgb(190, 20, 20), Rgb(28, 28, 30), Rgb(50, 66, 88), Rgb(0, 0, 0), Rgb(255, 250, 210)},
    {Rgb(236, 236, 232), Rgb(190, 20, 20), Rgb(28, 28, 30), Rgb(50, 66, 88), Rgb(0, 0, 0),
     Rgb(255, 250, 210)},
    {Rgb(160, 164, 170), Rgb(190, 20, 20), Rgb(28, 28, 30), Rgb(50, 66, 88), Rgb(0, 0, 0),
     Rgb(255, 250, 210)},
    {Rgb(250, 200, 30), Rgb(190, 20, 20), Rgb(28, 28, 30), Rgb(50, 66, 88), Rgb(0, 0, 0), Rgb(255, 250, 210)},
    {Rgb(40, 130, 70), Rgb(190, 20, 20), Rgb(28, 28, 30), Rgb(50, 66, 88), Rgb(0, 0, 0), Rgb(255, 250, 210)},
};
// Slots: Base cab, Second bed, Dark chassis and tyres, Accent glass, Light cage bars, Eye lamps.
const Palette kTrucks[] = {
    {Rgb(90, 104, 60), Rgb(110, 96, 70), Rgb(30, 30, 30), Rgb(46, 62, 84), Rgb(150, 150, 156),
     Rgb(255, 150, 20)},
    {Rgb(236, 236, 230), Rgb(110, 96, 70), Rgb(30, 30, 30), Rgb(46, 62, 84), Rgb(150, 150, 156),
     Rgb(255, 150, 20)},
};

const PartEntry kBus[] = {
    Mesh("Shell", "", Box, {0, 1.75f, 0}, {2.6f, 2.5f, 10}),
    Mesh("Windows", "", Box, {0, 2.3f, -0.2f}, {2.64f, 0.9f, 8.8f}, Accent),
    Mesh("Windshield", "", Box, {0, 2.1f, 5.0f}, {2.3f, 1.4f, 0.06f}, Accent),
    Mesh("Roof", "", Box, {0, 3.05f, 0}, {2.5f, 0.1f, 9.6f}, Light),
    Mesh("Stripe", "", Box, {0, 1.25f, 0}, {2.64f, 0.2f, 10.02f}, Light),
    Mesh("Door", "", Box, {1.31f, 1.55f, 3.8f}, {0.04f, 2.0f, 1.0f}, Accent),
    Mesh("Bumper", "", Box, {0, 0.55f, 5.05f}, {2.6f, 0.3f, 0.15f}, Dark),
    Pair(Mesh("Headlight", "", Box, {0.9f, 1.0f, 5.02f}, {0.4f, 0.25f, 0.04f}, Eye)),
    Pair(Mesh("WheelF", "", Cylinder, {1.2f, 0.5f, 3.2f}, {1.0f, 0.4f, 1.0f}, Dark, kWheelTurn)),
    Pair(Mesh("WheelB", "", Cylinder, {1.2f, 0.5f, -3.3f}, {1.0f, 0.4f, 1.0f}, Dark, kWheelTurn)),
};

const PartEntry kCar[] = {
    Mesh("Shell", "", Box, {0, 0.65f, 0}, {1.8f, 0.7f, 4.2f}),
    Mesh("Glass", "", Box, {0, 1.2f, -0.2f}, {1.62f, 0.42f, 2.2f}, Accent),
    Mesh("Roof", "", Box, {0, 1.46f, -0.25f}, {1.6f, 0.12f, 2.0f}),
    Pair(Mesh("Headlight", "", Box, {0.6f, 0.75f, 2.11f}, {0.35f, 0.15f, 0.03f}, Eye)),
    Pair(Mesh("Taillight", "", Box, {0.6f, 0.75f, -2.11f}, {0.35f, 0.15f, 0.03f}, Second)),
    Pair(Mesh("WheelF", "", Cylinder, {0.8f, 0.35f, 1.35f}, {0.7f, 0.3f, 0.7f}, Dark, kWheelTurn)),
    Pair(Mesh("WheelB", "", Cylinder, {0.8f, 0.35f, -1.35f}, {0.7f, 0.3f, 0.7f}, Dark, kWheelTurn)),
};

// A flatbed with a cage on the footprint of a lorry (it parks beside a road), the cab facing +Z.
// The carry point lies on the middle of the cage floor; its hold shrinks and centres a caught
// animal into the room between the bars.
const PartEntry kCageTruck[] = {
    Mesh("Chassis", "", Box, {0, 1.0f, 0}, {3.4f, 0.6f, 14}, Dark),
    Mesh("Cab", "", Box, {0, 2.6f, 5.6f}, {3.4f, 2.8f, 2.6f}),
    Mesh("Windshield", "", Box, {0, 3.2f, 6.92f}, {3.0f, 1.1f, 0.05f}, Accent),
    Mesh("Beacon", "", Box, {0, 4.15f, 5.6f}, {1.4f, 0.3f, 0.4f}, Eye),
    Pair(Mesh("Headlight", "", Box, {1.2f, 1.7f, 6.93f}, {0.5f, 0.3f, 0.08f}, Eye)),
    Pair(Mesh("WheelF", "", Cylinder, {1.6f, 0.7f, 5.0f}, {1.4f, 0.5f, 1.4f}, Dark, kWheelTurn)),
    Pair(Mesh("WheelM", "", Cylinder, {1.6f, 0.7f, -1.0f}, {1.4f, 0.5f, 1.4f}, Dark, kWheelTurn)),
    Pair(Mesh("WheelB", "", Cylinder, {1.6f, 0.7f, -4.6f}, {1.4f, 0.5f, 1.4f}, Dark, kWheelTurn)),
    Mesh("Bed", "", Box, {0, 1.45f, -1.4f}, {3.8f, 0.3f, 10.8f}, Second),
    Pair(Mesh("BarA", "", Cylinder, {1.8f, 5.8f, 3.9f}, {0.2f, 8.4f, 0.2f}, Light)),
    Pair(Mesh("BarB", "", Cylinder, {1.8f, 5.8f, 1.25f}, {0.2f, 8.4f, 0.2f}, Light)),
    Pair(Mesh("BarC", "", Cylinder, {1.8f, 5.8f, -1.4f}, {0.2f, 8.4f, 0.2f}, Light)),
    Pair(Mesh("BarD", "", Cylinder, {1.8f, 5.8f, -4.05f}, {0.2f, 8.4f, 0.2f}, Light)),
    Pair(Mesh("BarE", "", Cylinder, {1.8f, 5.8f, -6.7f}, {0.2f, 8.4f, 0.2f}, Light)),
    Mesh("BarFront", "", Cylinder, {0, 5.8f, 3.9f}, {0.2f, 8.4f, 0.2f}, Light),
    Mesh("BarBack", "", Cylinder, {0, 5.8f, -6.7f}, {0.2f, 8.4f, 0.2f}, Light),
    Pair(Mesh("TopRail", "", Box, {1.8f, 10.0f, -1.4f}, {0.24f, 0.24f, 10.8f}, Light)),
    Mesh("TopFront", "", Box, {0, 10.0f, 3.9f}, {3.84f, 0.24f, 0.24f}, Light),
    Mesh("TopBack", "", Box, {0, 10.0f, -6.7f}, {3.84f, 0.24f, 0.24f}, Light),
    Joint(kCarryPoint, "", {0, 1.6f, -1.4f}),
};
// The room inside the bars, in the carry point's axes: from the floor to under the roof rails,
// between the inner faces of the bars.
const Bounds kCageRoom{{-1.7f, 0, -5.18f}, {1.7f, 8.28f, 5.18f}};

}  // namespace

engine::Object& BuildBus(engine::World& world, int variant, engine::Object* parent) {
  return Build(world, {"Bus", kBus}, PickVariant(kBuses, variant), parent);
}

engine::Object& BuildCar(engine::World& world, int variant, engine::Object* parent) {
  return Build(world, {"Car", kCar}, PickVariant(kCars, variant), parent);
}

engine::Object& BuildCageTruck(engine::World& world, int variant, engine::Object* parent) {
  engine::Object& truck = Build(world, {"CageTruck", kCageTruck}, PickVariant(kTrucks, variant), parent);
  if (engine::Object* hold = truck.Find(kCarryPoint)) hold->AddComponent<CageHold>().room = kCageRoom;
  return truck;
}

}  // namespace scenes::models
