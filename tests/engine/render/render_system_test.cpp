// The scene walk of RenderSystem, without a GL context: what the frame holds for a world.
#include "engine/render/render_system.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

// Builds small worlds and checks which items, camera and surroundings end up in the render frame
// as components are added, switched off, copied and destroyed. A test either calls Collect for a
// fresh walk or runs world.Frame, then reads the result, with CurrentFrame giving the last one
// gathered. Tests that expect items add a camera too, because without one the item list stays
// empty. The fixture makes the system before any component exists; the plain TEST cases make their
// own world to control quality settings, or to add the system late or not at all.
struct Scene : ::testing::Test {
  World world;
  // Members initialise in declaration order, so world has to stay above this line, whose
  // initialiser calls into it. The world takes the unique_ptr; the fixture keeps only a reference.
  RenderSystem& system = world.AddSystem(std::make_unique<RenderSystem>(world));

  MeshRenderer& AddMesh(const char* name, glm::vec3 colour, Object* parent = nullptr) {
    Object& object = world.CreateObject(name, parent);
    return object.AddComponent<MeshRenderer>(render::MeshId::Box, colour);
  }
  SceneCamera& AddCamera(const char* name, glm::vec3 at) {
    Object& object = world.CreateObject(name);
    object.SetPosition(at);
    return object.AddComponent<SceneCamera>();
  }
  // Walks the scene anew on each call, so it also replaces what CurrentFrame shows. Sorting by red
  // makes the result independent of item order, but colours with equal red would have no fixed
  // order, so tests comparing several give each its own red.
  std::vector<glm::vec4> Colours() {
    std::vector<glm::vec4> colours;
    for (const render::DrawItem& item : system.Collect().items) colours.push_back(item.colour);
    std::sort(colours.begin(), colours.end(), [](glm::vec4 a, glm::vec4 b) { return a.r < b.r; });
    return colours;
  }
};

TEST_F(Scene, OneItemPerDrawnRendererWithItsWorldMatrixColourAndMesh) {
  AddCamera("Camera", {0, 2, -10});
  Object& parent = world.CreateObject("Parent");
  parent.SetLocalPosition({1, 2, 3});
  parent.SetLocalScale({2, 2, 2});
  MeshRenderer& child = AddMesh("Child", {0.5f, 0, 0}, &parent);
  child.GetObject().SetLocalPosition({0, 1, 0});
  child.mesh = render::MeshId::Sphere;
  child.castsShadow = false;
  AddMesh("Disabled", {0.6f, 0, 0}).SetEnabled(false);
  Object& hidden = world.CreateObject("Hidden");
  AddMesh("UnderInactive", {0.7f, 0, 0}, &hidden);
  // Switched off after its child was added, so the child has to drop out through its parent's
  // state while its own renderer stays enabled.
  hidden.SetActive(false);

  const render::Frame& frame = system.Collect();
  ASSERT_EQ(frame.items.size(), 1u);
  const render::DrawItem& item = frame.items[0];
  EXPECT_EQ(item.colour, glm::vec4(0.5f, 0, 0, 1));
  EXPECT_EQ(item.mesh, render::MeshId::Sphere);
  EXPECT_FALSE(item.castsShadow);
  EXPECT_EQ(item.model, child.GetObject().LocalToWorld());
  // Worked for y: the parent's 2 plus its scale 2 times the local offset 1 gives 4.
  EXPECT_EQ(glm::vec3(item.model[3]), glm::vec3(1, 4, 3)) << "parent's place plus the scaled offset";
}

TEST_F(Scene, FollowsEnablingActivationAndDestruction) {
  AddCamera("Camera", {0, 0, -10});
  MeshRenderer& red = AddMesh("Red", {1, 0, 0});
  MeshRenderer& green = AddMesh("Green", {0.5f, 1, 0});
  EXPECT_EQ(Colours().size(), 2u);
  red.SetEnabled(false);
  EXPECT_EQ(Colours(), (std::vector<glm::vec4>{{0.5f, 1, 0, 1}}));
  red.SetEnabled(true);
  green.GetObject().SetActive(false);
  EXPECT_EQ(Colours(), (std::vector<glm::vec4>{{1, 0, 0, 1}}));
  green.GetObject().SetActive(true);
  world.Destroy(red.GetObject());
  // A frame runs between Destroy and the check, so the test doesn't depend on the object going at
  // once. The reference red must not be used from here on.
  world.Frame(1.0f / 60);
  EXPECT_EQ(Colours(), (std::vector<glm::vec4>{{0.5f, 1, 0, 1}}));
  // The destroyed renderer has to leave the system's register, not just be skipped while
  // collecting.
  EXPECT_EQ(system.RegisteredRenderers(), 1u);
}

TEST_F(Scene, ACopyIsDrawnOnItsOwnAndOutlivesItsOriginal) {
  AddCamera("Camera", {0, 0, -10});
  MeshRenderer& original = AddMesh("Original", {0.25f, 0, 0});
  Object& copy = world.Instantiate(original.GetObject());
  // Changing only the copy shows that the two don't share a colour: the original must still report
  // 0.25.
  copy.GetComponent<MeshRenderer>()->colour = {0.75f, 0, 0, 1};
  EXPECT_EQ(Colours(), (std::vector<glm::vec4>{{0.25f, 0, 0, 1}, {0.75f, 0, 0, 1}}));
  world.Destroy(original.GetObject());
  world.Frame(1.0f / 60);
  EXPECT_EQ(Colours(), (std::vector<glm::vec4>{{0.75f, 0, 0, 1}}));
}

TEST_F(Scene, LooksThroughTheCameraThatStartedLast) {
  AddMesh("Box", {1, 1, 1});
  EXPECT_TRUE(system.Collect().items.empty()) << "no camera: only the sky";
  EXPECT_EQ(system.CurrentFrame().camera.position, render::Camera{}.position);

  SceneCamera& first = AddCamera("First", {1, 0, 0});
  SceneCamera& second = AddCamera("Second", {2, 0, 0});
  second.fovYDegrees = 40;
  second.GetObject().SetRotation(render::LookRotation({1, 0, 0}));
  EXPECT_EQ(system.Collect().camera.position, glm::vec3(2, 0, 0));
  EXPECT_EQ(system.CurrentFrame().camera.fovYDegrees, 40);
  EXPECT_EQ(system.CurrentFrame().camera.rotation, second.GetObject().Rotation());
  EXPECT_EQ(system.ActiveCamera().Get(), &second);

  first.SetEnabled(false);
  first.SetEnabled(true);  // starts again, after the second
  EXPECT_EQ(system.Collect().camera.position, glm::vec3(1, 0, 0));
  // Second was never switched off, so the view falls back to it without it having to start again.
  first.GetObject().SetActive(false);
  EXPECT_EQ(system.Collect().camera.position, glm::vec3(2, 0, 0));
  EXPECT_EQ(system.CurrentFrame().items.size(), 1u);
}

TEST_F(Scene, TakesTheLastEnvironmentOrTheDefaults) {
  const render::Frame defaults;
  EXPECT_EQ(system.Collect().sky.top, defaults.sky.top);
  Environment& environment = world.CreateObject("Environment").AddComponent<Environment>();
  // Set after the component was added, so the walk has to read the values as they are when Collect
  // runs.
  environment.sky.top = {0, 0, 1};
  environment.fog.density = 0.5f;
  environment.ambient = {0.1f, 0.2f, 0.3f};
  environment.light.intensity = 2;
  environment.groundHeight = -1;
  const render::Frame& frame = system.Collect();
  EXPECT_EQ(frame.sky.top, glm::vec3(0, 0, 1));
  EXPECT_EQ(frame.fog.density, 0.5f);
  EXPECT_EQ(frame.ambient, glm::vec3(0.1f, 0.2f, 0.3f));
  EXPECT_EQ(frame.light.intensity, 2);
  EXPECT_EQ(frame.groundHeight, -1);
  environment.SetEnabled(false);
  EXPECT_EQ(system.Collect().fog.density, defaults.fog.density);
}

TEST_F(Scene, RunsInTheRenderStage) {
  AddCamera("Camera", {0, 0, -10});
  AddMesh("Box", {1, 1, 1});
  // CurrentFrame doesn't walk the scene itself: the box is missing until world.Frame has run the
  // systems.
  EXPECT_TRUE(system.CurrentFrame().items.empty());
  world.Frame(1.0f / 60);
  EXPECT_EQ(system.CurrentFrame().items.size(), 1u);
}

TEST_F(Scene, KeepsItsItemStorageFromFrameToFrame) {
  AddCamera("Camera", {0, 0, -10});
  for (int i = 0; i < 300; ++i) AddMesh("Box", {1, 1, 1});
  // Noted after the first walk has already grown the list to 300 items. The later frames must
  // refill that same buffer; the address is only compared, never read through.
  const render::DrawItem* storage = system.Collect().items.data();
  for (int frame = 0; frame < 5; ++frame) world.Frame(1.0f / 60);
  EXPECT_EQ(system.CurrentFrame().items.data(), storage);
  EXPECT_EQ(system.CurrentFrame().items.size(), 300u);
}

TEST(RenderSystem, WithBlobShadowsOnlyPartsNearTheGroundCast) {
  QualitySettings quality;  // starts at Medium: blob shadows; outlives the world, as it must
  World world;
  world.GetServices().quality = &quality;
  RenderSystem& system = world.AddSystem(std::make_unique<RenderSystem>(world));
  world.CreateObject("Camera").AddComponent<SceneCamera>();
  // The part's underside lies at centreY - height / 2, and width becomes its z scale.
  struct Case {
    const char* name;
    float centreY;
    float height;
    float width;
    bool casts;
    bool contactShadow = true;
  };
  // Undersides: 1 - 1 = 0 stands on the ground; 3 - 1 = 2 equals the height of 2 and still casts;
  // 3.5 - 0.5 = 3 exceeds the height of 1 and doesn't.
  const Case cases[] = {
      {"standing on the ground", 1.0f, 2.0f, 1.0f, true},
      {"its own height up", 3.0f, 2.0f, 1.0f, true},
      {"higher than it is tall", 3.5f, 1.0f, 1.0f, false},
      {"as wide as a car", 1.0f, 2.0f, 4.5f, true},
      {"wider than a bus is long", 1.0f, 2.0f, 12.0f, false},
      {"standing on the ground, its contact shadow off", 1.0f, 2.0f, 1.0f, false, false},
  };
  for (const Case& c : cases) {
    Object& part = world.CreateObject(c.name);
    part.SetPosition({0, c.centreY, 5});
    part.SetLocalScale({1, c.height, c.width});
    part.AddComponent<MeshRenderer>().contactShadow = c.contactShadow;
  }
  const auto casting = [&] {
    std::vector<bool> result;
    for (const render::DrawItem& item : system.Collect().items) result.push_back(item.castsShadow);
    return result;
  };
  // Matches items to cases by index, so it relies on items coming in creation order and on all the
  // parts being collected.
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(casting()[i], cases[i].casts) << cases[i].name;
  quality.SetLevel(2);  // a shadow map: everything casts
  EXPECT_EQ(casting(), std::vector<bool>(std::size(cases), true));
}

TEST(RenderSystem, PicksUpWhatWasEnabledBeforeItWasMade) {
  World world;
  Object& camera = world.CreateObject("Camera");
  camera.AddComponent<SceneCamera>();
  world.CreateObject("Box").AddComponent<MeshRenderer>(render::MeshId::Cone, glm::vec3(1, 0, 0));
  // Disabled before the system exists, so a system that took in every renderer it found would give
  // two items below.
  world.CreateObject("Off").AddComponent<MeshRenderer>().SetEnabled(false);
  RenderSystem& system = world.AddSystem(std::make_unique<RenderSystem>(world));
  ASSERT_EQ(system.Collect().items.size(), 1u);
  EXPECT_EQ(system.CurrentFrame().items[0].mesh, render::MeshId::Cone);
  EXPECT_EQ(system.ActiveCamera().Get(), camera.GetComponent<SceneCamera>());
}

// With no RenderSystem added, sceneRender stays null, and adding, deactivating and destroying
// these components must all cope with that.
TEST(RenderSystem, ComponentsWithoutASystemCostNothingAndBreakNothing) {
  World world;
  Object& box = world.CreateObject("Box");
  box.AddComponent<MeshRenderer>();
  box.AddComponent<SceneCamera>();
  box.AddComponent<Environment>();
  box.SetActive(false);
  world.Destroy(box);
  world.Frame(1.0f / 60);
  EXPECT_EQ(world.GetServices().sceneRender, nullptr);
}

}  // namespace
}  // namespace engine
