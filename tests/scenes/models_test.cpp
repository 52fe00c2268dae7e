// Every model builds under one root at the feet, within its part budget, at a believable size.
#include "scenes/models/models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/anim/anim.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/scene_render.h"
#include "scenes/kit/player.h"
#include "scenes/models/clip_names.h"
#include "scenes/models/model_pose.h"

namespace {

using namespace scenes::models;
using Build = std::function<engine::Object&(engine::World&)>;

// Builds models into an engine::World and measures what comes out through PartCount, MeshBounds
// and the components found on the result. A table of cases feeds one parameterised test, and the
// tests after it look closer at the player animals, the cage truck, cars and offices. Helpers
// reduce a model to something that can be compared: a colour weighted by area, a pair of outlines
// on a grid, and the box inside the cage. Tests that put several models in one world measure each
// by the root its builder returned, so models overlapping at the origin do not disturb one
// another.
struct ModelCase {
  const char* name;
  Build build;
  int budget;
  float minHeight;
  float maxHeight;
  // Compared for equality, so a row with false also fails if its model does carry a ModelPose.
  bool animated;         // carries a ModelPose
  // Being last and defaulted, it can be left out of a row; only the effects at the end of the
  // table spell it out as false.
  bool grounded = true;  // stands on the ground (effects float where they are put)
};

// Rows are filled by position, so the order of the fields above matters. The lambdas bring
// builders with different extra arguments (a size, a length, a variant) down to the one Build
// signature.
const ModelCase kModels[] = {
    {"Dino", [](engine::World& w) -> engine::Object& { return BuildDino(w); }, kPlayerPartBudget, 6, 9.5f,
     true},
    {"Bear", [](engine::World& w) -> engine::Object& { return BuildBear(w); }, kPlayerPartBudget, 6, 9.5f,
     true},
    {"Gorilla", [](engine::World& w) -> engine::Object& { return BuildGorilla(w); }, kPlayerPartBudget, 6,
     9.5f, true},
    {"Tiger", [](engine::World& w) -> engine::Object& { return BuildTiger(w); }, kPlayerPartBudget, 6, 9.5f,
     true},
    {"Man", [](engine::World& w) -> engine::Object& { return BuildMan(w); }, kPreyPartBudget, 1.6f, 2.0f,
     true},
    {"Cow", [](engine::World& w) -> engine::Object& { return BuildCow(w); }, kPreyPartBudget, 1.3f, 2.2f,
     true},
    {"Sheep", [](engine::World& w) -> engine::Object& { return BuildSheep(w); }, kPreyPartBudget, 0.8f, 1.4f,
     true},
    {"Rabbit", [](engine::World& w) -> engine::Object& { return BuildRabbit(w); }, kPreyPartBudget, 0.35f,
     0.8f, true},
    {"Ranger", [](engine::World& w) -> engine::Object& { return BuildRanger(w); }, kPreyPartBudget, 1.6f,
     2.1f, true},
    {"CageTruck", [](engine::World& w) -> engine::Object& { return BuildCageTruck(w); }, kPropPartBudget, 10,
     12, false},
    {"Bus", [](engine::World& w) -> engine::Object& { return BuildBus(w); }, kPropPartBudget, 2.8f, 3.3f,
     false},
    {"Car", [](engine::World& w) -> engine::Object& { return BuildCar(w); }, kPropPartBudget, 1.3f, 1.7f,
     false},
    {"Office",
     [](engine::World& w) -> engine::Object& {
       // The third number is the height. The range of 20 to 23 leaves up to 3 units for whatever
       // rises above it.
       return BuildOffice(w, {14, 14, 20});
     },
     kOfficePartBudget, 20, 23, true},
    {"TallOffice",
     [](engine::World& w) -> engine::Object& {
       return BuildOffice(w, {40, 40, 40});
     },
     kOfficePartBudget, 40, 43, true},
    {"House", [](engine::World& w) -> engine::Object& { return BuildHouse(w); }, kPropPartBudget, 6, 9, true},
    {"Barn", [](engine::World& w) -> engine::Object& { return BuildBarn(w); }, kPropPartBudget, 9, 12, true},
    {"LampPost", [](engine::World& w) -> engine::Object& { return BuildLampPost(w); }, kPropPartBudget, 5.5f,
     6.5f, false},
    {"Pine", [](engine::World& w) -> engine::Object& { return BuildTree(w, 0); }, kPropPartBudget, 5, 9,
     false},
    {"LeafyTree", [](engine::World& w) -> engine::Object& { return BuildTree(w, 1); }, kPropPartBudget, 5, 9,
     false},
    {"Fence", [](engine::World& w) -> engine::Object& { return BuildFence(w, 40); }, kPropPartBudget, 1, 1.3f,
     false},
    {"Road", [](engine::World& w) -> engine::Object& { return BuildRoad(w, 500); }, kPropPartBudget, 0, 0.1f,
     false},
    {"Crossing", [](engine::World& w) -> engine::Object& { return BuildCrossing(w); }, kPropPartBudget, 0,
     0.1f, false},
    {"Burst", [](engine::World& w) -> engine::Object& { return BuildBurst(w); }, kPropPartBudget, 1, 4, false,
     false},
    {"ScorePopup", [](engine::World& w) -> engine::Object& { return BuildScorePopup(w); }, kPropPartBudget,
     0.5f, 2, false, false},
    {"Rubble", [](engine::World& w) -> engine::Object& { return BuildRubble(w); }, kPropPartBudget, 1, 2.5f,
     false, false},
};

// Holds nothing but the row under test; GoogleTest makes a fresh fixture for each case.
class EveryModel : public ::testing::TestWithParam<ModelCase> {};

TEST_P(EveryModel, BuildsOneRootAtItsFeetWithinItsBudget) {
  const ModelCase& model = GetParam();
  engine::World world;
  engine::Object& root = model.build(world);
  // An ASSERT, since the next line indexes the first root and must not run on an empty list.
  ASSERT_EQ(world.Roots().size(), 1u) << "everything hangs under the one root";
  EXPECT_EQ(world.Roots()[0].get(), &root);
  EXPECT_EQ(root.Position(), glm::vec3(0));
  // Position and scale are compared exactly. With the root at the origin and unscaled, the bounds
  // measured below are the model's own size and its lowest point can be held against 0.
  EXPECT_EQ(root.LossyScale(), glm::vec3(1));
  EXPECT_GT(root.ChildCount(), 0u);
  EXPECT_EQ(root.GetComponent<engine::MeshRenderer>(), nullptr) << "the root itself draws nothing";

  const int parts = PartCount(root);
  EXPECT_GT(parts, 0);
  EXPECT_LE(parts, model.budget);

  const Bounds bounds = MeshBounds(root);
  if (model.grounded) {
    EXPECT_NEAR(bounds.min.y, 0, 0.06f) << "stands on the ground";
  }
  // The height is the extent of the box, not its top, so models that float are held to their range
  // as well.
  EXPECT_GE(bounds.Size().y, model.minHeight);
  EXPECT_LE(bounds.Size().y, model.maxHeight);
  EXPECT_GT(bounds.Size().x, 0.1f);
  EXPECT_GT(bounds.Size().z, 0.1f);
  EXPECT_EQ(root.GetComponent<ModelPose>() != nullptr, model.animated);
}

// The row's name becomes part of the test's name, so it must be unique in the table and use only
// characters GoogleTest accepts there, such as letters and digits.
INSTANTIATE_TEST_SUITE_P(Models, EveryModel, ::testing::ValuesIn(kModels),
                         [](const auto& each) { return std::string(each.param.name); });

TEST(PlayerAnimals, AreTaggedAndHaveATrunkAHeadAndACarryPoint) {
  engine::World world;
  for (state::AnimalKind kind : state::kAllKinds) {
    engine::Object& animal = BuildPlayerAnimal(world, kind);
    EXPECT_EQ(animal.Name(), state::Info(kind).name);
    EXPECT_EQ(animal.Tag(), kPlayerTag);
    EXPECT_NE(animal.Find("Body/Head"), nullptr) << animal.Name();
    bool carry = false;
    // Searches by name at any depth, so the carry point may hang from whichever part suits the
    // animal. It is a std::function because the lambda has to call itself.
    std::function<void(const engine::Object&)> visit = [&](const engine::Object& o) {
      carry = carry || o.Name() == kCarryPoint;
      for (std::size_t i = 0; i < o.ChildCount(); ++i) visit(*o.Child(i));
    };
    visit(animal);
    EXPECT_TRUE(carry) << animal.Name();
    const std::vector<PoseJoint>& joints = animal.GetComponent<ModelPose>()->Joints();
    const int legs = static_cast<int>(std::count_if(joints.begin(), joints.end(), [](const PoseJoint& j) {
      return j.role == Role::Leg || j.role == Role::Arm;
    }));
    EXPECT_GE(legs, 4) << animal.Name() << ": two legs and two arms, or four legs";
  }
}

// The factors are tied to the table's ranges: against a bus of 3.3, the tallest allowed, an animal
// must top 5.94, and against a man of 2.0 it must top 6.
TEST(PlayerAnimals, DwarfTheCityAroundThem) {
  engine::World world;
  const Bounds bus = MeshBounds(BuildBus(world));
  const Bounds man = MeshBounds(BuildMan(world));
  EXPECT_NEAR(bus.Size().z, 10, 0.3f) << "a bus is 10 long";
  for (state::AnimalKind kind : state::kAllKinds) {
    const Bounds animal = MeshBounds(BuildPlayerAnimal(world, kind));
    EXPECT_GT(animal.Size().y, 1.8f * bus.Size().y) << state::Info(kind).name;
    EXPECT_GT(animal.Size().y, 3 * man.Size().y) << state::Info(kind).name;
  }
}

TEST(PlayerAnimals, TheGorillaWalksOnArmsLongerThanItsLegs) {
  engine::World world;
  engine::Object& gorilla = BuildGorilla(world);
  // The bounds of a limb take in everything below it in the tree and are in world space. The
  // gorilla stands at the origin, so the arm's min.y can be read as its height above the ground.
  const Bounds arm = MeshBounds(*gorilla.Find("Body/ArmL"));
  const Bounds leg = MeshBounds(*gorilla.Find("Body/LegL"));
  EXPECT_GT(arm.Size().y, 1.5f * leg.Size().y);
  EXPECT_NEAR(arm.min.y, 0, 0.1f) << "knuckles on the ground";
}

// The colour a variant shows overall: every part's colour weighted by the surface its box would
// have, so a big trunk counts for more than an eye.
glm::vec3 OverallColour(const engine::Object& object) {
  glm::vec3 sum(0);
  float weight = 0;
  std::function<void(const engine::Object&)> visit = [&](const engine::Object& o) {
    if (const auto* renderer = o.GetComponent<engine::MeshRenderer>()) {
      const glm::vec3 s = o.LossyScale();
      // Half the surface of a box; the missing factor of 2 cancels in the division at the end. A 2
      // x 1 x 1 trunk weighs 2 + 1 + 2 = 5, while a 0.2 cube weighs only 0.12.
      const float surface = s.x * s.y + s.y * s.z + s.z * s.x;
      sum += glm::vec3(renderer->colour) * surface;
      weight += surface;
    }
    for (std::size_t i = 0; i < o.ChildCount(); ++i) visit(*o.Child(i));
  };
  visit(object);
  // A model that draws nothing has no weight, and returning the zero sum avoids dividing 0 by 0.
  return weight > 0 ? sum / weight : sum;
}

TEST(PlayerAnimals, EachVariantLooksUnlikeTheOthersOfItsKind) {
  engine::World world;
  for (state::AnimalKind kind : state::kAllKinds) {
    // Filled in variant order, so the index is the variant; the loops below then take each pair
    // once.
    std::vector<glm::vec3> looks;
    for (int variant = 0; variant < kPlayerVariants; ++variant)
      looks.push_back(OverallColour(BuildPlayerAnimal(world, kind, variant)));
    for (int a = 0; a < kPlayerVariants; ++a) {
      for (int b = a + 1; b < kPlayerVariants; ++b) {
        // A straight-line distance over the three channels: a shift of 0.07 in each gives about
        // 0.121 and passes, while 0.06 in each gives about 0.104 and fails.
        EXPECT_GT(glm::distance(looks[a], looks[b]), 0.12f)
            << state::Info(kind).name << " variants " << a << " and " << b << " look alike";
      }
    }
  }
}

// The table builds the animals with their default arguments only, so the budget and the ground are
// checked again here for each variant.
TEST(PlayerAnimals, EveryVariantStandsOnTheGroundWithinTheBudget) {
  engine::World world;
  for (state::AnimalKind kind : state::kAllKinds) {
    for (int variant = 0; variant < kPlayerVariants; ++variant) {
      engine::Object& animal = BuildPlayerAnimal(world, kind, variant);
      EXPECT_LE(PartCount(animal), kPlayerPartBudget) << state::Info(kind).name << " " << variant;
      EXPECT_NEAR(MeshBounds(animal).min.y, 0, 0.06f) << state::Info(kind).name << " " << variant;
    }
  }
}

// Where some part covers a point: the unit meshes' solids (render.h) in the part's own axes.
bool Covers(engine::render::MeshId mesh, glm::vec3 p) {
  using engine::render::MeshId;
  const auto within = [](float v, float half) { return std::abs(v) <= half; };
  switch (mesh) {
    case MeshId::Box:
      return within(p.x, 0.5f) && within(p.y, 0.5f) && within(p.z, 0.5f);
    case MeshId::Sphere:
      // Compares squared lengths, 0.25 being the radius 0.5 squared, which saves a square root for
      // each cell tested.
      return glm::dot(p, p) <= 0.25f;
    case MeshId::Cylinder:
      return within(p.y, 0.5f) && p.x * p.x + p.z * p.z <= 0.25f;
    case MeshId::Capsule: {
      // The nearest point on the capsule's core, which runs from -0.5 to 0.5, so the round ends
      // reach to -1 and 1. At (0, 0.9, 0) the core point is 0.5 up and the squared distance 0.16,
      // which is covered; at (0.4, 0.9, 0) it is 0.32, which is not.
      const glm::vec3 axis(0, std::clamp(p.y, -0.5f, 0.5f), 0);
      return glm::dot(p - axis, p - axis) <= 0.25f;
    }
    case MeshId::Cone: {
      // Shrinks from 0.5 at the base to 0 at the tip. The height test below is still needed: above
      // the tip the radius turns negative, and its square would let points near the axis through
      // again.
      const float radius = 0.5f * (0.5f - p.y);
      return within(p.y, 0.5f) && p.x * p.x + p.z * p.z <= radius * radius;
    }
    case MeshId::Plane:
      // A plane has no thickness, so it encloses no point and adds nothing to an outline.
      return false;
  }
  return false;
}

// A model's outlines from behind (looking along Z) and from the side (along X): cells of kCell
// units over a fixed frame, set where some part covers them.
struct Outlines {
  static constexpr float kCell = 0.2f;
  // At 0.2 a cell the frame spans -6 to 6 in X, 0 to 12 in Y and -10 to 10 in Z. Whatever lies
  // beyond it is left out of the outlines.
  static constexpr int kAcross = 60, kUp = 60, kAlong = 100;  // X, Y, Z cells, centred on X and Z
  // Stored row by row, with index y * kAcross + x here and y * kAlong + z for the side. The fixed
  // sizes are what let Unlike compare two models index by index.
  std::vector<bool> behind = std::vector<bool>(kAcross * kUp);
  std::vector<bool> side = std::vector<bool>(kAlong * kUp);
};

Outlines OutlinesOf(const engine::Object& model) {
  Outlines out;
  // Turns a world coordinate into a cell index: X = 0 falls in cell 30, and Y = 1.1 in cell 5. It
  // rounds with floor because a cast alone would pull -0.5 up to cell 0 instead of down to -1.
  const auto cellOf = [](float v, int count, bool centred) {
    return static_cast<int>(std::floor(v / Outlines::kCell + (centred ? count / 2.0f : 0)));
  };
  const std::function<void(const engine::Object&)> visit = [&](const engine::Object& o) {
    // The children come before the renderer check; with the early return first, the parts below an
    // object that draws nothing would be skipped.
    for (std::size_t i = 0; i < o.ChildCount(); ++i) visit(*o.Child(i));
    const auto* renderer = o.GetComponent<engine::MeshRenderer>();
    if (!renderer) return;
    // Takes world points into the part's own unit axes, where Covers knows the solids. The inverse
    // needs a part whose scale is not zero along any axis.
    const glm::mat4 toPart = glm::inverse(o.LocalToWorld());
    // Only narrows the search. The box also takes in meshes below this part, which costs extra
    // cells but marks nothing wrongly, as Covers decides for each cell.
    const Bounds box = MeshBounds(o);
    // Clamping keeps the indices inside the frame. A part wholly outside gets an empty range: one
    // starting at X = 7.1 gives x0 = 65 against an x1 of at most 59, so the loop does not run.
    const int x0 = std::max(0, cellOf(box.min.x, Outlines::kAcross, true));
    const int x1 = std::min(Outlines::kAcross - 1, cellOf(box.max.x, Outlines::kAcross, true));
    const int y0 = std::max(0, cellOf(box.min.y, Outlines::kUp, false));
    const int y1 = std::min(Outlines::kUp - 1, cellOf(box.max.y, Outlines::kUp, false));
    const int z0 = std::max(0, cellOf(box.min.z, Outlines::kAlong, true));
    const int z1 = std::min(Outlines::kAlong - 1, cellOf(box.max.z, Outlines::kAlong, true));
    for (int x = x0; x <= x1; ++x) {
      for (int y = y0; y <= y1; ++y) {
        for (int z = z0; z <= z1; ++z) {
          // The centre of the cell, undoing cellOf: x = 30 gives 0.1 and x = 0 gives -5.9. Only
          // this point is tested, so a part that touches a cell without reaching its centre leaves
          // it unset.
          const glm::vec3 world((x + 0.5f - Outlines::kAcross / 2.0f) * Outlines::kCell,
                                (y + 0.5f) * Outlines::kCell,
                                (z + 0.5f - Outlines::kAlong / 2.0f) * Outlines::kCell);
          if (!Covers(renderer->mesh, glm::vec3(toPart * glm::vec4(world, 1)))) continue;
          // One covered cell marks both views, the first dropping Z and the second X. The loops
          // cannot stop at the first hit, since each further Z may set another cell of the side
          // view.
          out.behind[static_cast<std::size_t>(y * Outlines::kAcross + x)] = true;
          out.side[static_cast<std::size_t>(y * Outlines::kAlong + z)] = true;
        }
      }
    }
  };
  visit(model);
  return out;
}

// The cells two outlines do not share, as a part of the cells either covers.
float Unlike(const std::vector<bool>& a, const std::vector<bool>& b) {
  int differ = 0, either = 0;
  // Both outlines must have the same length, as b is read at a's indices.
  for (std::size_t i = 0; i < a.size(); ++i) {
    differ += a[i] != b[i];
    either += a[i] || b[i];
  }
  // Two empty outlines count as alike. Otherwise, if one covers 100 cells and the other those same
  // 100 plus 5 more, the result is 5 / 105, about 0.048.
  return either > 0 ? static_cast<float>(differ) / static_cast<float>(either) : 0;
}

// More than a recolour: each variant's ornaments change its outline from behind or from the side.
TEST(PlayerAnimals, EachVariantHasAnOutlineOfItsOwn) {
  engine::World world;
  for (state::AnimalKind kind : state::kAllKinds) {
    std::vector<Outlines> outlines;
    for (int variant = 0; variant < kPlayerVariants; ++variant)
      outlines.push_back(OutlinesOf(BuildPlayerAnimal(world, kind, variant)));
    for (int a = 0; a < kPlayerVariants; ++a) {
      for (int b = a + 1; b < kPlayerVariants; ++b) {
        const float behind = Unlike(outlines[a].behind, outlines[b].behind);
        const float side = Unlike(outlines[a].side, outlines[b].side);
        // The larger of the two views decides, so an ornament hidden from behind passes on its
        // side view alone, and the reverse.
        EXPECT_GT(std::max(behind, side), 0.03f) << state::Info(kind).name << " variants " << a << " and "
                                                 << b << ": behind " << behind << ", side " << side;
      }
    }
  }
}

// The ornaments are looks: every variant of a kind plays with the same colliders.
TEST(PlayerAnimals, EveryVariantOfAKindHasTheSameColliders) {
  engine::World world;
  for (state::AnimalKind kind : state::kAllKinds) {
    std::vector<std::tuple<float, float, float>> capsules;
    for (int variant = 0; variant < kPlayerVariants; ++variant) {
      // Goes through the kit's BuildPlayer, as the capsule is looked for on the finished player
      // rather than on the bare model used elsewhere in these tests.
      const auto* capsule =
          scenes::kit::BuildPlayer(world, kind, variant).GetComponent<engine::CapsuleCollider>();
      ASSERT_NE(capsule, nullptr);
      capsules.emplace_back(capsule->Radius(), capsule->Height(), capsule->Centre().y);
    }
    // Comparing each with the first is enough to show that all are equal. The match is exact, with
    // no tolerance.
    for (const auto& each : capsules) EXPECT_EQ(each, capsules.front()) << state::Info(kind).name;
    const BodySize size = PlayerBodySize(kind);
    const Bounds looks = MeshBounds(BuildPlayerAnimal(world, kind));
    // Ties the look to the size used for the body: with a height of 8, the model may measure from
    // 7.04 to 8.96.
    EXPECT_NEAR(looks.Size().y, size.height, 0.12f * size.height) << state::Info(kind).name;
  }
}

// The inside of the truck's cage: between the inner faces of the side bars, the front and back
// rails, the floor and the roof rails.
Bounds CageInside(const engine::Object& truck) {
  // World-space bounds, so the faces taken below are right only while the truck stands unrotated.
  // Moving it is fine.
  auto part = [&](const char* name) { return MeshBounds(*truck.Find(name)); };
  Bounds inside;
  // Each corner takes the face that looks inward: the left bars and the back rail lie on the low
  // side of X and Z, so their max is the inner face, and for the right bars and the front rail it
  // is their min.
  inside.min = {part("BarCL").max.x, part("Bed").max.y, part("TopBack").max.z};
  inside.max = {part("BarCR").min.x, part("TopRailL").min.y, part("TopFront").min.z};
  return inside;
}

// Each kind caught mid-run, the way the captor does it (attached to the truck's carry point,
// world position then rotation copied), ends crouched inside the bars, clear of every one.
TEST(CageTruck, TheCaughtAnimalSitsInsideTheBars) {
  for (state::AnimalKind kind : state::kAllKinds) {
    // A new world for each kind, so no earlier truck or animal is left in it while frames run.
    engine::World world;
    world.AddSystem(std::make_unique<engine::AnimationSystem>());
    engine::Object& truck = BuildCageTruck(world);
    // Away from the origin, so a mix-up of local and world coordinates would put the animal
    // outside the cage.
    truck.SetPosition({30, 0, -12});
    engine::Object& animal = BuildPlayerAnimal(world, kind);
    AddPlayerAnimation(animal);
    auto* player = animal.GetComponent<engine::ClipPlayer>();
    player->CrossFade(scenes::clips::kRun, 0);
    // A third of a second of frames, so the animal is caught in a running pose and not at rest.
    for (int i = 0; i < 20; ++i) world.Frame(1.0f / 60);

    engine::Object* carry = truck.Find(kCarryPoint);
    ASSERT_NE(carry, nullptr);
    animal.GetComponent<engine::Animator>()->SetEnabled(false);  // as the captor leaves it
    animal.SetParent(carry);
    // Set after the parenting, so the animal ends on the carry point wherever it stood before.
    animal.SetPosition(carry->Position());
    animal.SetRotation(carry->Rotation());
    // The test itself neither starts the caged clip nor sets a scale; both must have come about by
    // the end of these frames.
    for (int i = 0; i < 3; ++i) world.Frame(1.0f / 60);

    const char* name = state::Info(kind).name.data();
    EXPECT_TRUE(player->IsPlaying(scenes::clips::kCaged)) << name;
    EXPECT_FALSE(player->IsPlaying(scenes::clips::kRun)) << name;
    EXPECT_GT(animal.LocalScale().x, 0.45f) << name << ": shrunk no more than the cage needs";
    EXPECT_EQ(animal.LocalScale().x, animal.LocalScale().y) << name << ": evenly";
    const Bounds cage = CageInside(truck);
    const Bounds held = MeshBounds(animal);
    constexpr float kClear = 0.1f;
    for (int axis = 0; axis < 3; ++axis) {
      // Feet may sink 0.05 into the floor, while the other sides need a gap of 0.1. With the floor
      // at 1.0 the animal may reach down to 0.95; with a side at -1.5 it must stay at or above
      // -1.4.
      EXPECT_GE(held.min[axis], cage.min[axis] + (axis == 1 ? -0.05f : kClear)) << name << " axis " << axis;
      EXPECT_LE(held.max[axis], cage.max[axis] - kClear) << name << " axis " << axis;
    }
  }
}

TEST(Variants, WrapAroundAndNegativeReadsAsTheFirst) {
  engine::World world;
  // Reads the colour of the car's first child, so that part has to be one that changes with the
  // variant.
  auto firstColour = [&](int variant) {
    return BuildCar(world, variant).Child(0)->GetComponent<engine::MeshRenderer>()->colour;
  };
  EXPECT_EQ(firstColour(-3), firstColour(0));
  EXPECT_NE(firstColour(1), firstColour(0));
  // Compares only the number of parts, as which variant 1000 wraps to depends on how many there
  // are.
  EXPECT_EQ(PartCount(BuildCar(world, 1000)), PartCount(BuildCar(world, 0))) << "any variant builds";
}

TEST(MeshBounds, FollowsPlacementAndIsEmptyWithoutMeshes) {
  engine::World world;
  engine::Object& bus = BuildBus(world);
  const Bounds before = MeshBounds(bus);
  bus.SetPosition({100, 0, 50});
  // No frame runs between the move and this call, so the bounds must come from the placement as it
  // is now. Taking the difference cancels the bus's own shape.
  const Bounds after = MeshBounds(bus);
  EXPECT_NEAR(after.min.x - before.min.x, 100, 1e-3f);
  EXPECT_NEAR(after.max.z - before.max.z, 50, 1e-3f);
  engine::Object& empty = world.CreateObject("Empty");
  empty.SetPosition({1, 2, 3});
  // Without meshes the result is a box of no size at the object's own position, not at the origin
  // and not turned inside out.
  EXPECT_EQ(MeshBounds(empty).Size(), glm::vec3(0));
  EXPECT_EQ(MeshBounds(empty).min, glm::vec3(1, 2, 3));
  EXPECT_EQ(PartCount(empty), 0);
}

TEST(CageTruck, ASmallLoadIsCentredOnTheFloorNotGrown) {
  engine::World world;
  engine::Object& truck = BuildCageTruck(world);
  engine::Object& man = BuildMan(world, 0, truck.Find(kCarryPoint));
  // Starts off centre and above the floor, so the checks below pass only if the load has been
  // moved. This world has no AnimationSystem, so the centring cannot rely on one.
  man.SetLocalPosition({1.2f, 3, 4});
  world.Frame(1.0f / 60);
  EXPECT_EQ(man.LocalScale(), glm::vec3(1));
  const Bounds cage = CageInside(truck);
  const Bounds held = MeshBounds(man);
  EXPECT_NEAR(held.Centre().x, cage.Centre().x, 1e-3f);
  EXPECT_NEAR(held.Centre().z, cage.Centre().z, 0.05f);
  EXPECT_NEAR(held.min.y, cage.min.y, 1e-3f) << "stands on the floor";
}

// Each face carries its own pillars, standing out of the wall: none runs through the building,
// and none casts a blob of its own (the core's lies under them).
TEST(Offices, EachWallHasItsOwnPillars) {
  engine::World world;
  // Unequal on purpose of the checks: with walls 7 and 5 from the centre, a builder that swaps the
  // two axes fails.
  const float width = 14, depth = 10;
  engine::Object& office = BuildOffice(world, {width, depth, 20});
  int pillars = 0;
  const std::function<void(const engine::Object&)> visit = [&](const engine::Object& object) {
    for (std::size_t i = 0; i < object.ChildCount(); ++i) visit(*object.Child(i));
    const bool alongX = object.Name() == "PillarX";
    if (!alongX && object.Name() != "PillarZ") return;
    ++pillars;
    const float across = alongX ? object.LocalScale().z : object.LocalScale().x;
    // How far the pillar's outer face lies from the centre. On the walls at 5, a pillar 0.4 thick
    // must have its centre at 4.92, giving 4.92 + 0.2 = 5.12.
    const float out = std::abs(alongX ? object.LocalPosition().z : object.LocalPosition().x) + across / 2;
    // A single pillar running through the building to serve both walls would be at least as thick
    // as the building and fail here.
    EXPECT_LT(across, 0.5f) << object.Name();
    EXPECT_NEAR(out, (alongX ? depth : width) / 2 + 0.12f, 1e-4f) << object.Name();
    EXPECT_FALSE(object.GetComponent<engine::MeshRenderer>()->contactShadow);
  };
  visit(office);
  // Without this the test would pass with no pillar found, since the checks in visit would not run
  // and 0 is even.
  EXPECT_GT(pillars, 0);
  EXPECT_EQ(pillars % 2, 0) << "in pairs on opposite walls";
}

}  // namespace
