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

// A flatbed with a cage that holds any player animal crouched ("Caged"), with room to spare: the
// bars stand 7.4 apart, the cage is 15.7 long inside and 9.5 high. The cab faces +Z. The carry
// point lies on the floor of the cage, as far behind its middle as the animals reach further
// forward (head) than back (tail).
const PartEntry kCageTruck[] = {
    Mesh("Chassis", "", Box, {0, 1.0f, -0.2f}, {3.6f, 0.6f, 19.2f}, Dark),
    Mesh("Cab", "", Box, {0, 3.0f, 7.8f}, {4.0f, 3.6f, 3.4f}),
    Mesh("Windshield", "", Box, {0, 3.8f, 9.52f}, {3.6f, 1.4f, 0.05f}, Accent),
    Mesh("Beacon", "", Box, {0, 4.95f, 7.8f}, {1.6f, 0.3f, 0.5f}, Eye),
    Pair(Mesh("Headlight", "", Box, {1.5f, 2.0f, 9.52f}, {0.6f, 0.35f, 0.08f}, Eye)),
    Pair(Mesh("WheelF", "", Cylinder, {1.9f, 0.7f, 7.6f}, {1.4f, 0.5f, 1.4f}, Dark, kWheelTurn)),
    Pair(Mesh("WheelM", "", Cylinder, {3.0f, 0.7f, -0.5f}, {1.4f, 0.6f, 1.4f}, Dark, kWheelTurn)),
    Pair(Mesh("WheelB", "", Cylinder, {3.0f, 0.7f, -7.6f}, {1.4f, 0.6f, 1.4f}, Dark, kWheelTurn)),
    Mesh("Bed", "", Box, {0, 1.45f, -2.0f}, {7.7f, 0.3f, 16}, Second),
    Pair(Mesh("BarA", "", Cylinder, {3.7f, 6.4f, 5.85f}, {0.26f, 9.6f, 0.26f}, Light)),
    Pair(Mesh("BarB", "", Cylinder, {3.7f, 6.4f, 1.92f}, {0.26f, 9.6f, 0.26f}, Light)),
    Pair(Mesh("BarC", "", Cylinder, {3.7f, 6.4f, -2.0f}, {0.26f, 9.6f, 0.26f}, Light)),
    Pair(Mesh("BarD", "", Cylinder, {3.7f, 6.4f, -5.92f}, {0.26f, 9.6f, 0.26f}, Light)),
    Pair(Mesh("BarE", "", Cylinder, {3.7f, 6.4f, -9.85f}, {0.26f, 9.6f, 0.26f}, Light)),
    Mesh("BarFront", "", Cylinder, {0, 6.4f, 5.85f}, {0.26f, 9.6f, 0.26f}, Light),
    Mesh("BarBack", "", Cylinder, {0, 6.4f, -9.85f}, {0.26f, 9.6f, 0.26f}, Light),
    Pair(Mesh("TopRail", "", Box, {3.7f, 11.2f, -2.0f}, {0.3f, 0.3f, 16}, Light)),
    Mesh("TopFront", "", Box, {0, 11.2f, 5.85f}, {7.7f, 0.3f, 0.3f}, Light),
    Mesh("TopBack", "", Box, {0, 11.2f, -9.85f}, {7.7f, 0.3f, 0.3f}, Light),
    Joint(kCarryPoint, "", {0, 1.6f, -1.3f}),
};

}  // namespace

engine::Object& BuildBus(engine::World& world, int variant, engine::Object* parent) {
  return Build(world, {"Bus", kBus}, PickVariant(kBuses, variant), parent);
}

engine::Object& BuildCar(engine::World& world, int variant, engine::Object* parent) {
  return Build(world, {"Car", kCar}, PickVariant(kCars, variant), parent);
}

engine::Object& BuildCageTruck(engine::World& world, int variant, engine::Object* parent) {
  engine::Object& truck = Build(world, {"CageTruck", kCageTruck}, PickVariant(kTrucks, variant), parent);
  if (engine::Object* hold = truck.Find(kCarryPoint)) hold->AddComponent<CageHold>();
  return truck;
}

}  // namespace scenes::models
