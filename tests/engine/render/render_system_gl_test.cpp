// RenderSystem with a real renderer: the widget canvas painted over the 3D frame, screenshots, quality.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/quality/quality.h"
#include "engine/render/detail/imgui_layer.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui.h"
#include "gl_fixture.h"
#include "tests/support/death_test.h"
#include "tests/support/temporary_folder.h"

namespace engine {
namespace {

// One pixel's channels, 0 to 255.
struct Rgb {
  int r, g, b;
};

// Builds a whole world around a real renderer and ImGui layer for each test. The sky is black, and
// fog and light are off, so what a test sees comes from what it places. The usual path is to place
// objects, call Shoot for one frame, then check pixels with At and counters with LastStats.
class RenderSystemGl : public render::testing::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    // A skip in the base SetUp only returns from that function, so this one has to stop by itself.
    // The pointers then stay null, which TearDown accepts.
    if (IsSkipped()) return;
    renderer = render::Renderer::Create(render::Quality::Low);
    layer = render::detail::ImGuiLayer::Create(*window);
    ASSERT_TRUE(renderer && layer);
    world = std::make_unique<World>();
    // Set before the render system is added: the quality test finds this service's level in the
    // renderer without running a frame.
    world->GetServices().quality = &quality;
    ui = &world->AddSystem(std::make_unique<UiSystem>());
    ui->SetWindowSize(kWidth, kHeight);
    system = &world->AddSystem(
        std::make_unique<RenderSystem>(*world, RenderOutput{renderer.get(), layer.get(), window}));
    Environment& environment = world->CreateObject("Environment").AddComponent<Environment>();
    environment.sky = {{0, 0, 0}, {0, 0, 0}};
    environment.fog.density = 0;
    // With no direct light, a mesh is lit by the ambient term alone, which the mesh tests raise to
    // white.
    environment.light.intensity = 0;
    canvas = &world->CreateObject("Canvas");
    // The reference resolution equals the window size, so one canvas unit is one pixel and tests
    // can reuse their layout numbers as pixel positions.
    canvas->AddComponent<Canvas>().referenceResolution = {kWidth, kHeight};
  }
  void TearDown() override {
    world.reset();  // before the layer and the renderer it draws with
    layer.reset();
    renderer.reset();
  }

  // Puts a child of the canvas at a position measured from the top left corner. A rectangle at (4,
  // 4) of size 40 x 30 has its centre at pixel (24, 19).
  Object& Place(const char* name, glm::vec2 topLeft, glm::vec2 size) {
    Object& object = world->CreateObject(name, canvas);
    object.AddComponent<UiRect>(UiRect::Fixed({0, 0}, topLeft, size));
    return object;
  }

  // One frame, read back through a screenshot file.
  void Shoot() {
    const ::test::TemporaryFolder folder;
    const std::filesystem::path file = folder.Path() / "frame.png";
    bool written = false;
    // The callback writes to a local variable, so it has to run during the Frame call below; the
    // check after that call confirms it did.
    system->RequestScreenshot(file, [&](bool ok) { written = ok; });
    world->Frame(1.0f / 60);
    ASSERT_TRUE(written);
    int width = 0, height = 0, channels = 0;
    // The final 3 asks for RGB whatever the file holds, which matches the three bytes per pixel
    // used in At.
    unsigned char* data = stbi_load(file.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(data, nullptr);
    pixels.assign(data, data + static_cast<std::size_t>(width) * height * 3);
    stbi_image_free(data);
  }
  // Rows are stored top first, kWidth pixels each. Needs an earlier Shoot, and x and y inside the
  // window.
  Rgb At(int x, int y) const {
    const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * kWidth + x) * 3];
    return {p[0], p[1], p[2]};
  }

  QualitySettings quality;
  std::unique_ptr<render::Renderer> renderer;
  std::unique_ptr<render::detail::ImGuiLayer> layer;
  std::unique_ptr<World> world;
  // These three point into the world, which owns what they point to, and are not valid once
  // TearDown has reset it.
  UiSystem* ui = nullptr;
  RenderSystem* system = nullptr;
  Object* canvas = nullptr;
  std::vector<unsigned char> pixels;
};

TEST_F(RenderSystemGl, PaintsPanelsFillsTextAndTheJoystickOverTheScene) {
  Place("Panel", {4, 4}, {40, 30}).AddComponent<Panel>().color = {1, 0, 0, 1};
  FillImage& fill = Place("Fill", {4, 50}, {80, 10}).AddComponent<FillImage>();
  fill.color = {0, 0, 1, 1};
  fill.backgroundColor = {0, 1, 0, 1};
  // The bar runs from x = 4 to 84, so a quarter fills 20 pixels, up to x = 24: x = 10 is in the
  // filled part and x = 70 in the empty one.
  fill.SetFill(0.25f);
  TextLabel& label = Place("Label", {90, 4}, {66, 40}).AddComponent<TextLabel>();
  label.text = "WW";
  label.fontSize = 30;
  label.bold = true;
  OnScreenJoystick& stick = Place("Stick", {100, 60}, {50, 50}).AddComponent<OnScreenJoystick>();
  stick.padColor = {0.5f, 0.5f, 0.5f, 1};
  stick.knobColor = {1, 1, 0, 1};
  Shoot();

  // Allows for rounding and blending, while the colours compared here differ by far more than 12
  // in some channel.
  const auto near = [](Rgb pixel, Rgb want) {
    return std::abs(pixel.r - want.r) < 12 && std::abs(pixel.g - want.g) < 12 &&
           std::abs(pixel.b - want.b) < 12;
  };
  EXPECT_TRUE(near(At(24, 19), {255, 0, 0})) << "panel";
  EXPECT_TRUE(near(At(10, 55), {0, 0, 255})) << "filled part of the bar";
  EXPECT_TRUE(near(At(70, 55), {0, 255, 0})) << "empty part of the bar";
  EXPECT_TRUE(near(At(125, 85), {255, 255, 0})) << "knob at the pad's centre";
  EXPECT_TRUE(near(At(103, 85), {128, 128, 128})) << "pad around the knob";
  EXPECT_TRUE(near(At(60, 100), {0, 0, 0})) << "nothing drawn: the black sky";
  // Glyph shapes depend on the font, so this counts pixels over the label's rectangle instead of
  // testing single ones: bright ones for the strokes, middling ones for their smoothed rims.
  int lit = 0, partial = 0;
  for (int y = 4; y < 44; ++y) {
    for (int x = 90; x < 156; ++x) {
      const int value = At(x, y).r;
      lit += value > 200;
      partial += value > 30 && value <= 200;
    }
  }
  EXPECT_GT(lit, 100) << "the label's glyphs";
  EXPECT_GT(partial, 10) << "anti-aliased edges";
}

TEST_F(RenderSystemGl, DrawsTheMeshesSeenByTheCamera) {
  Object& eye = world->CreateObject("Camera");
  // Four units back on the Z axis and looking along +Z, which puts the box at the origin in the
  // middle of the window.
  eye.SetPosition({0, 0, -4});
  eye.AddComponent<SceneCamera>();
  Object& box = world->CreateObject("Box");
  box.AddComponent<MeshRenderer>(render::MeshId::Box, glm::vec3(1, 1, 1));
  world->Find("Environment")->GetComponent<Environment>()->ambient = {1, 1, 1};
  Shoot();
  EXPECT_GT(At(kWidth / 2, kHeight / 2).r, 150) << "the lit box in the middle";
  EXPECT_LT(At(2, 2).r, 10) << "the sky around it";
  EXPECT_EQ(system->LastStats().counters.instances, 1);
}

// Under a dialog's shade over the whole window, a view that stays the same is drawn twice (the
// second time its picture is kept) and then shown from the kept picture; a box that moves meanwhile
// shows where it stands once the camera moves or the shade goes.
TEST_F(RenderSystemGl, UnderAShadeAStillViewIsShownFromItsKeptPicture) {
  Object& eye = world->CreateObject("Camera");
  eye.SetPosition({0, 0, -4});
  eye.AddComponent<SceneCamera>();
  Object& box = world->CreateObject("Box");
  box.AddComponent<MeshRenderer>(render::MeshId::Box, glm::vec3(1, 1, 1));
  world->Find("Environment")->GetComponent<Environment>()->ambient = {1, 1, 1};
  Object& shade = Place("Shade", {0, 0}, {kWidth, kHeight});
  shade.AddComponent<Panel>().color = {0, 0, 0, 0.8f};
  // The shade lets a fifth through: a channel of 255 becomes about 51 and one of 150 about 30,
  // both above 20, while the black sky stays at 0.
  const auto boxAt = [&](int x) { return At(x, kHeight / 2).r > 20; };  // lit red through the shade
  const auto copies = [&] { return system->LastStats().counters.targetCopies; };

  Shoot();
  EXPECT_EQ(copies(), 0) << "a new view is drawn";
  Shoot();
  EXPECT_EQ(copies(), 0) << "seen twice: drawn, and its picture kept";
  // Moved without touching the camera, so a kept picture and a fresh drawing would show the box in
  // different places.
  box.SetPosition({1.2f, 0, 0});
  Shoot();
  EXPECT_EQ(copies(), 1) << "shown from the kept picture";
  EXPECT_EQ(system->LastStats().counters.instances, 0);
  EXPECT_TRUE(boxAt(kWidth / 2)) << "the box where it was kept";
  EXPECT_FALSE(boxAt(kWidth * 7 / 8));

  // Too small a step to shift the box visibly, but enough to make the view a new one.
  eye.SetPosition({0, 0, -4.01f});
  Shoot();
  EXPECT_EQ(copies(), 0) << "the camera moved: drawn anew";
  EXPECT_TRUE(boxAt(kWidth * 3 / 4)) << "the box where it stands now";

  // Two shots follow because the one before was this view's first. The second of them is its third
  // showing, the one that came from the kept picture under the shade.
  shade.SetActive(false);
  Shoot();
  Shoot();
  EXPECT_EQ(copies(), 0) << "without the shade every frame is drawn";
}

// A picture camera draws its inactive subject when told into a picture that a panel shows, once,
// and nothing of the subject shows in the scene itself.
TEST_F(RenderSystemGl, APictureCameraDrawsItsSubjectOnceForAPanelToShow) {
  world->Find("Environment")->GetComponent<Environment>()->ambient = {1, 1, 1};
  Object& subject = world->CreateObject("Subject");
  subject.AddComponent<MeshRenderer>(render::MeshId::Box, glm::vec3(1, 0, 0));
  subject.SetLocalScale({2, 2, 2});
  // Inactive, so the scene leaves it out; the picture camera draws it all the same through its
  // reference.
  subject.SetActive(false);
  Object& eye = world->CreateObject("PictureEye");
  eye.SetPosition({0, 0, -4});
  PictureCamera& camera = eye.AddComponent<PictureCamera>();
  camera.picture = "portrait";
  camera.subject = Ref<Object>(subject);
  // The box's front face is 3 units away, where half the view is 3 * tan(30°) = 1.73 units. The
  // box reaches 1 unit from the centre, so the picture's edges show the background.
  camera.fovYDegrees = 60;
  camera.width = camera.height = 64;
  camera.background = {{0, 0, 1}, {0, 0, 1}};
  Panel& card = Place("Card", {0, 0}, {kWidth / 2, kHeight}).AddComponent<Panel>();
  // Green is in neither the subject nor the picture's background, so it tells the panel's own
  // colour from the picture.
  card.color = {0, 1, 0, 1};
  card.image = "portrait";
  Place("Plain", {kWidth / 2, 0}, {kWidth / 2, kHeight}).AddComponent<Panel>().color = {0, 1, 0, 1};
  Shoot();
  EXPECT_EQ(system->LastStats().pictures, 0) << "nothing to draw until told";
  EXPECT_EQ(At(kWidth / 4, kHeight / 2).g, 255) << "the panel's colour stands in";

  camera.Redraw();
  Shoot();
  EXPECT_EQ(system->LastStats().pictures, 1);
  // Red here also shows that the picture replaces the panel's colour: multiplied by green it would
  // come out black.
  const Rgb middle = At(kWidth / 4, kHeight / 2);
  EXPECT_GT(middle.r, 150) << "the red box in the middle of the picture";
  EXPECT_LT(middle.g, 40);
  const Rgb edge = At(2, 2);
  EXPECT_GT(edge.b, 150) << "the picture's own sky around it";
  EXPECT_EQ(At(kWidth * 3 / 4, kHeight / 2).g, 255) << "a panel of no picture keeps its colour";
  EXPECT_EQ(system->LastStats().counters.instances, 0) << "the scene itself draws nothing";

  Shoot();
  EXPECT_EQ(system->LastStats().pictures, 0) << "drawn once";
  EXPECT_GT(At(kWidth / 4, kHeight / 2).r, 150) << "and still shown";
  // The new colour needs another Redraw, since the shot before showed that a frame alone does not
  // draw the picture again.
  subject.GetComponent<MeshRenderer>()->colour = {0, 1, 0, 1};
  camera.Redraw();
  Shoot();
  EXPECT_EQ(system->LastStats().pictures, 1);
  EXPECT_GT(At(kWidth / 4, kHeight / 2).g, 150) << "drawn again, green";
  // Destroys the component too, so the camera reference must not be used after this.
  world->Destroy(eye);
  Shoot();
  EXPECT_EQ(At(kWidth / 4, kHeight / 2).g, 255) << "with the camera gone the panel shows its colour";
  EXPECT_EQ(At(kWidth / 4, kHeight / 2).b, 0);
}

TEST_F(RenderSystemGl, AppliesTheQualityLevelAtOnce) {
  // SetUp created the renderer at Low, so Medium can only have come through the render system. No
  // frame runs in this test, which is what makes each change immediate.
  EXPECT_EQ(renderer->CurrentQuality(), render::Quality::Medium) << "the service's starting level";
  quality.SetLevel(2);
  EXPECT_EQ(renderer->CurrentQuality(), render::Quality::High);
  quality.SetLevel(0);
  EXPECT_EQ(renderer->CurrentQuality(), render::Quality::Low);
}

// Takes only the window and its GL context from GlTest, as the test makes its own world without a
// working render system in it.
class RenderSystemDeathTest : public ::test::DeathTestOn<render::testing::GlTest> {};

// A renderer draws into a window: without one there is no size to draw at and nothing to swap.
TEST_F(RenderSystemDeathTest, ARendererWithoutItsWindowStopsWithItsMessage) {
  const auto renderer = render::Renderer::Create(render::Quality::Low);
  ASSERT_TRUE(renderer);
  World world;
  EXPECT_DEATH(RenderSystem(world, RenderOutput{renderer.get(), nullptr, nullptr}),
               "needs the window it draws into");
}

}  // namespace
}  // namespace engine
