#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <utility>
#include <vector>

#include "engine/render/render.h"
#include "gl_fixture.h"

namespace engine::render {
namespace {

constexpr glm::vec3 kSky{0.2f, 0.5f, 0.9f};

Frame OneBox(glm::vec3 at, glm::vec3 colour) {
  Frame frame;
  frame.camera = LookAt({0, 0, -4}, {0, 0, 0});
  frame.sky = {kSky, kSky};
  frame.fog.density = 0;
  // Light from behind the camera: the box's visible face is lit, and no sun glow reaches the corners.
  frame.light.direction = {0, 0, 1};
  frame.items.push_back({glm::translate(glm::mat4(1), at), glm::vec4(colour, 1), MeshId::Box, true});
  return frame;
}

glm::ivec3 Pixel(const platform::Image& image, int x, int y) {
  const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
  return {p[0], p[1], p[2]};
}

void ExpectNear(glm::ivec3 actual, glm::vec3 expected, int tolerance) {
  const glm::ivec3 want = glm::ivec3(expected * 255.0f + 0.5f);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(actual[c], want[c], tolerance) << "channel " << c;
}

class RendererTest : public testing::GlTest {};

TEST_F(RendererTest, DrawsARedBoxInTheMiddleOfTheSkyAtEveryQuality) {
  auto renderer = Renderer::Create();
  ASSERT_TRUE(renderer);
  Frame frame = OneBox({0, 0, 0}, {1, 0, 0});
  // A scene within Low's draw distance: Low adds no fog of its own to hide an edge.
  frame.camera.farPlane = SettingsFor(Quality::Low).drawDistance;
  // One renderer through every level: a change applies from the next frame on.
  for (Quality quality : {Quality::Low, Quality::Medium, Quality::High, Quality::Low}) {
    SCOPED_TRACE(static_cast<int>(quality));
    renderer->SetQuality(quality);
    renderer->Render(frame, kWidth, kHeight);
    const platform::Image image = window->ReadBackBuffer();
    window->SwapBuffers();
    const glm::ivec3 centre = Pixel(image, kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.r, 150);
    EXPECT_LT(centre.g, 60);
    EXPECT_LT(centre.b, 60);
    ExpectNear(Pixel(image, 2, 2), kSky, 6);
    ExpectNear(Pixel(image, kWidth - 3, kHeight - 3), kSky, 6);
  }
}

// A tilted box across the frame: High smooths its edges after drawing it. The box keeps the
// pixels it covers at Medium (up to its rim), and along its rim High shows colours between the box's
// and the sky's where Medium has hardly any.
class TiltedBoxTest : public RendererTest {
 protected:
  platform::Image Draw(Renderer& renderer, Quality quality) {
    Frame frame = OneBox({0, 0, 0}, {1, 0, 0});
    frame.items[0].model = glm::scale(glm::rotate(glm::mat4(1), 0.4f, glm::vec3(0, 0, 1)), {1.2f, 3.2f, 1});
    renderer.SetQuality(quality);
    renderer.Render(frame, kWidth, kHeight);
    platform::Image image = window->ReadBackBuffer();
    window->SwapBuffers();
    return image;
  }
  static bool Red(glm::ivec3 pixel) { return pixel.r > 128 && pixel.b < 128; }
  // Neither the box's red nor the sky's colour: a pixel blended across the rim.
  static bool Between(glm::ivec3 pixel) {
    const glm::ivec3 sky = glm::ivec3(kSky * 255.0f + 0.5f);
    const bool nearSky =
        std::abs(pixel.r - sky.r) + std::abs(pixel.g - sky.g) + std::abs(pixel.b - sky.b) < 24;
    const bool nearRed = pixel.g < 24 && pixel.b < 24;
    return !nearSky && !nearRed;
  }
};

TEST_F(TiltedBoxTest, HighCoversThePixelsMediumCovers) {
  auto renderer = Renderer::Create();
  ASSERT_TRUE(renderer);
  const platform::Image medium = Draw(*renderer, Quality::Medium);
  const platform::Image high = Draw(*renderer, Quality::High);
  int covered = 0, differing = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      covered += Red(Pixel(medium, x, y));
      differing += Red(Pixel(medium, x, y)) != Red(Pixel(high, x, y));
    }
  }
  ASSERT_GT(covered, kWidth * kHeight / 10) << "the box spans the frame's height";
  EXPECT_LT(differing, covered / 20);
}

TEST_F(TiltedBoxTest, HighsEdgesAreSmootherThanMediums) {
  auto renderer = Renderer::Create();
  ASSERT_TRUE(renderer);
  const auto blended = [&](const platform::Image& image) {
    int count = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) count += Between(Pixel(image, x, y));
    return count;
  };
  const int medium = blended(Draw(*renderer, Quality::Medium));
  const int high = blended(Draw(*renderer, Quality::High));
  // The rim is about two box heights long on each side: a blended pixel a row there at the least.
  EXPECT_GT(high, kHeight);
  EXPECT_GT(high, 4 * medium + 8);
}

// Reading back a picture drawn in the same frame makes a software rasteriser finish the whole 3D
// frame before it can go on: Low and Medium draw straight into the window, and only High passes
// its frame through an off-screen target, once, to smooth its edges.
TEST_F(RendererTest, OnlyHighCopiesAnOffScreenTargetIntoTheWindow) {
  auto renderer = Renderer::Create();
  ASSERT_TRUE(renderer);
  const Frame frame = OneBox({0, 0, 0}, {1, 0, 0});
  const std::pair<Quality, int> cases[] = {{Quality::Low, 0}, {Quality::Medium, 0}, {Quality::High, 1}};
  for (const auto& [quality, copies] : cases) {
    SCOPED_TRACE(static_cast<int>(quality));
    renderer->SetQuality(quality);
    renderer->Render(frame, kWidth, kHeight);
    window->SwapBuffers();
    EXPECT_EQ(renderer->LastCounters().targetCopies, copies);
  }
}

// A kept picture shows the frame it was taken of, at every quality: High's is the frame still in
// its off-screen target (no copy of the window is made), so it lasts only until the next Render
// draws over that target; Low's and Medium's is a copy. ReleaseKeptPicture drops either.
TEST_F(RendererTest, AKeptPictureShowsItsFrameUntilReleasedOrDrawnOver) {
  auto renderer = Renderer::Create();
  ASSERT_TRUE(renderer);
  const Frame red = OneBox({0, 0, 0}, {1, 0, 0});
  const Frame green = OneBox({0, 0, 0}, {0, 1, 0});
  const std::pair<Quality, bool> cases[] = {
      {Quality::Low, true}, {Quality::Medium, true}, {Quality::High, false}};
  for (const auto& [quality, outlivesRender] : cases) {
    SCOPED_TRACE(static_cast<int>(quality));
    renderer->SetQuality(quality);
    renderer->Render(red, kWidth, kHeight);
    const platform::Image drawn = window->ReadBackBuffer();
    renderer->KeepPicture();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(renderer->ShowKept(kWidth, kHeight));
    EXPECT_EQ(window->ReadBackBuffer().rgba, drawn.rgba) << "the kept frame, pixel for pixel";
    EXPECT_EQ(renderer->LastCounters().drawCalls, 1);
    EXPECT_FALSE(renderer->ShowKept(kWidth / 2, kHeight)) << "kept at another size";
    window->SwapBuffers();

    renderer->Render(green, kWidth, kHeight);
    window->SwapBuffers();
    EXPECT_EQ(renderer->ShowKept(kWidth, kHeight), outlivesRender);
    if (outlivesRender) {
      EXPECT_GT(Pixel(window->ReadBackBuffer(), kWidth / 2, kHeight / 2).r, 150) << "still the red frame";
    }
    window->SwapBuffers();

    renderer->KeepPicture();
    renderer->ReleaseKeptPicture();
    EXPECT_FALSE(renderer->ShowKept(kWidth, kHeight)) << "released";
    window->SwapBuffers();
  }
}

// Low's sky is coloured per vertex on a grid: away from the horizon (where Low's denser fog
// starts) it shows the same gradient Medium works out per pixel.
TEST_F(RendererTest, LowsSkyShowsMediumsGradient) {
  auto renderer = Renderer::Create();
  ASSERT_TRUE(renderer);
  Frame frame;
  frame.camera = LookAt({0, 0, 0}, {0, 3, 1});
  frame.light.direction = {0, 0, 1};  // the sun behind the camera
  const auto picture = [&](Quality quality) {
    renderer->SetQuality(quality);
    renderer->Render(frame, kWidth, kHeight);
    platform::Image image = window->ReadBackBuffer();
    window->SwapBuffers();
    return image;
  };
  const platform::Image medium = picture(Quality::Medium);
  const platform::Image low = picture(Quality::Low);
  ASSERT_NE(Pixel(medium, kWidth / 2, 2), Pixel(medium, kWidth / 2, kHeight - 3)) << "a gradient";
  for (const glm::ivec2 at : {glm::ivec2(2, 2), glm::ivec2(kWidth / 2, kHeight / 2),
                              glm::ivec2(kWidth - 3, kHeight - 3), glm::ivec2(kWidth / 3, kHeight / 5)}) {
    SCOPED_TRACE(::testing::Message() << at.x << "," << at.y);
    ExpectNear(Pixel(low, at.x, at.y), glm::vec3(Pixel(medium, at.x, at.y)) / 255.0f, 4);
  }
}

// Low draws to a shorter distance: what lies beyond it is left out, and what lies just before it
// is nearly the fog colour, so nothing ends on a hard edge.
TEST_F(RendererTest, LowHidesWhatLiesBeyondItsDrawDistance) {
  auto renderer = Renderer::Create(Quality::Low);
  ASSERT_TRUE(renderer);
  const float reach = SettingsFor(Quality::Low).drawDistance;
  ASSERT_GT(reach, 0);
  Frame frame = OneBox({0, 0, 0}, {1, 0, 0});
  frame.fog = {{0.9f, 0.9f, 0.9f}, 0};  // no fog of the scene's own
  frame.items[0].model =
      glm::scale(glm::translate(glm::mat4(1), {0, 0, reach * 0.97f}), glm::vec3(reach * 0.1f));
  frame.items.push_back(frame.items[0]);
  frame.items[1].model = glm::scale(glm::translate(glm::mat4(1), {0, 0, reach * 1.5f}), glm::vec3(5));
  renderer->Render(frame, kWidth, kHeight);
  const platform::Image image = window->ReadBackBuffer();
  window->SwapBuffers();
  EXPECT_EQ(renderer->LastCounters().culled, 1);
  EXPECT_EQ(renderer->LastCounters().instances, 1);
  EXPECT_GT(Pixel(image, kWidth / 2, kHeight / 2).g, 150) << "the near box is mostly fog, not red";

  renderer->SetQuality(Quality::Medium);
  renderer->Render(frame, kWidth, kHeight);
  window->SwapBuffers();
  EXPECT_EQ(renderer->LastCounters().culled, 0);
}

TEST_F(RendererTest, PlusXIsOnTheRightWhenLookingAlongPlusZ) {
  auto renderer = Renderer::Create(Quality::Medium);
  ASSERT_TRUE(renderer);
  renderer->Render(OneBox({1.2f, 0, 0}, {1, 0, 0}), kWidth, kHeight);
  const platform::Image image = window->ReadBackBuffer();
  window->SwapBuffers();
  const auto red = [&](int x) { return Pixel(image, x, kHeight / 2).r > 150; };
  EXPECT_TRUE(red(kWidth * 3 / 4));
  EXPECT_FALSE(red(kWidth / 4));
}

TEST_F(RendererTest, DrawsEachMeshInUseWithOneInstancedCall) {
  // Medium draws straight into the window; without casters it has no shadow draw either.
  auto renderer = Renderer::Create(Quality::Medium);
  ASSERT_TRUE(renderer);
  Frame frame = OneBox({0, 0, 0}, {1, 0, 0});
  frame.items[0].castsShadow = false;
  for (int i = 0; i < 99; ++i) frame.items.push_back(frame.items.front());
  frame.items.push_back({glm::mat4(1), glm::vec4(1), MeshId::Sphere, false});
  renderer->Render(frame, kWidth, kHeight);
  window->SwapBuffers();
  const Counters& counters = renderer->LastCounters();
  EXPECT_EQ(counters.drawCalls, 3) << "sky, boxes, sphere";
  EXPECT_EQ(counters.instances, 101);
  EXPECT_GT(counters.triangles, 100 * 12);
  EXPECT_GE(counters.cpuMs, 0);
}

// A small box far off is fogged per vertex, a huge one per pixel: both show the exact fog of
// their distance at the middle of the picture, within a step or two of 8-bit colour.
TEST_F(RendererTest, FogMatchesItsDistanceForSmallAndLargeItems) {
  auto renderer = Renderer::Create(Quality::Medium);
  ASSERT_TRUE(renderer);
  const glm::vec3 fogColour{0.9f, 0.9f, 0.9f};
  constexpr float kDensity = 0.01f;
  for (const auto& [size, z] : {std::pair{8.0f, 40.0f}, std::pair{150.0f, 200.0f}}) {
    SCOPED_TRACE(size);
    Frame frame = OneBox({0, 0, 0}, {1, 0, 0});
    const float faceDistance = z - size / 2 + 4;  // from the camera at z = -4
    frame.items[0].model = glm::scale(glm::translate(glm::mat4(1), {0, 0, z}), glm::vec3(size));
    frame.fog = {fogColour, kDensity};
    // Unlit but for an ambient light that leaves a side face its own colour.
    frame.light.intensity = 0;
    frame.ambient = glm::vec3(1 / 0.85f);
    renderer->Render(frame, kWidth, kHeight);
    const platform::Image image = window->ReadBackBuffer();
    window->SwapBuffers();
    const float fog = 1 - std::exp(-std::pow(kDensity * faceDistance, 2.0f));
    ExpectNear(Pixel(image, kWidth / 2, kHeight / 2), glm::mix(glm::vec3(1, 0, 0), fogColour, fog), 3);
  }
}

// Many triangles are handed to the driver in parts: every instance is still drawn once.
TEST_F(RendererTest, ABusyFrameDrawsEveryInstanceOnce) {
  auto renderer = Renderer::Create(Quality::Medium);
  ASSERT_TRUE(renderer);
  Frame frame = OneBox({0, 0, 0}, {1, 0, 0});
  frame.items.clear();
  for (int i = 0; i < 400; ++i) {
    frame.items.push_back({glm::translate(glm::mat4(1), {(i % 20 - 9.5f) * 0.3f, (i / 20 - 9.5f) * 0.2f, 2}) *
                               glm::scale(glm::mat4(1), glm::vec3(0.15f)),
                           glm::vec4(0, 1, 0, 1), MeshId::Sphere, false});
  }
  renderer->Render(frame, kWidth, kHeight);
  const platform::Image image = window->ReadBackBuffer();
  window->SwapBuffers();
  const Counters counters = renderer->LastCounters();
  EXPECT_EQ(counters.instances, 400);
  EXPECT_GT(counters.drawCalls, 2) << "in parts";
  const Counters single = [&] {
    frame.items.resize(1);
    renderer->Render(frame, kWidth, kHeight);
    window->SwapBuffers();
    return renderer->LastCounters();
  }();
  EXPECT_EQ(counters.triangles - 1, (single.triangles - 1) * 400) << "the sky's one, and each sphere's";
  EXPECT_GT(Pixel(image, kWidth / 2, kHeight / 2).g, 100);
}

TEST_F(RendererTest, FogTurnsFarGeometryIntoTheFogColour) {
  auto renderer = Renderer::Create(Quality::Medium);
  ASSERT_TRUE(renderer);
  Frame frame = OneBox({0, 0, 0}, {1, 0, 0});
  frame.items[0].model = glm::scale(glm::translate(glm::mat4(1), {0, 0, 300}), glm::vec3(150));
  frame.fog = {{0.9f, 0.9f, 0.9f}, 0.02f};
  renderer->Render(frame, kWidth, kHeight);
  const platform::Image image = window->ReadBackBuffer();
  window->SwapBuffers();
  ExpectNear(Pixel(image, kWidth / 2, kHeight / 2), frame.fog.colour, 6);
}

// Low works the fog out per vertex: a box within its draw distance is fogged as far as Medium's.
TEST_F(RendererTest, LowFogsFarGeometryPerVertexAsMediumDoesPerPixel) {
  auto renderer = Renderer::Create();
  ASSERT_TRUE(renderer);
  Frame frame = OneBox({0, 0, 0}, {1, 0, 0});
  frame.fog = {{0.9f, 0.9f, 0.9f}, 0.02f};  // denser than the fog of Low's draw distance
  frame.items[0].model = glm::scale(glm::translate(glm::mat4(1), {0, 0, 48}), glm::vec3(12));
  const auto centre = [&](Quality quality) {
    renderer->SetQuality(quality);
    renderer->Render(frame, kWidth, kHeight);
    const platform::Image image = window->ReadBackBuffer();
    window->SwapBuffers();
    EXPECT_EQ(renderer->LastCounters().instances, 1);
    return Pixel(image, kWidth / 2, kHeight / 2);
  };
  const glm::ivec3 medium = centre(Quality::Medium);
  ASSERT_GT(medium.g, 60) << "partly fogged";
  ASSERT_GT(medium.r - medium.g, 40) << "still red";
  ExpectNear(centre(Quality::Low), glm::vec3(medium) / 255.0f, 6);
}

// The sky is kept off the rows the ground fills: every pixel of the window is still drawn, either
// ground or sky, whether the ground reaches the horizon, ends at the far plane or lies slanted.
TEST_F(RendererTest, GroundAndSkyFillEveryPixelBetweenThem) {
  auto renderer = Renderer::Create(Quality::Medium);
  ASSERT_TRUE(renderer);
  Frame frame;
  frame.sky = {kSky, kSky};
  frame.fog.density = 0;
  frame.light.direction = {0, -0.3f, 1};
  const glm::mat4 ground = glm::scale(glm::mat4(1), {400, 1, 400});
  frame.items.push_back({ground, glm::vec4(0.2f, 0.7f, 0.2f, 1), MeshId::Plane, false});
  const Camera street = LookAt({0, 8, -20}, {0, 2, 20});
  Camera rolled = street;
  rolled.rotation = rolled.rotation * glm::angleAxis(glm::radians(25.0f), glm::vec3(0, 0, 1));
  Camera shortSighted = street;
  shortSighted.farPlane = 60;
  for (const Camera& camera : {street, rolled, shortSighted}) {
    frame.camera = camera;
    glClearColor(1, 0, 0, 1);  // what a pixel left undrawn would show
    glClear(GL_COLOR_BUFFER_BIT);
    renderer->Render(frame, kWidth, kHeight);
    const platform::Image image = window->ReadBackBuffer();
    window->SwapBuffers();
    int groundPixels = 0, undrawn = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const glm::ivec3 pixel = Pixel(image, x, y);
        undrawn += pixel.r > 128;
        groundPixels += pixel.g > 2 * pixel.b;
      }
    }
    EXPECT_EQ(undrawn, 0);
    EXPECT_GT(groundPixels, kWidth * kHeight / 4);
    EXPECT_LT(groundPixels, kWidth * kHeight * 9 / 10);
  }
}

// Low leaves out the parts of boxes that lie inside other boxes and the ground under other
// ground: the picture is the one the whole items make (but for a few pixels on the seams), and
// it is drawn from the pieces left.
TEST_F(RendererTest, LowDrawsTheSamePictureWithoutTheHiddenPartsOfItsItems) {
  auto renderer = Renderer::Create(Quality::Low);
  ASSERT_TRUE(renderer);
  const auto box = [](glm::vec3 at, glm::vec3 size, glm::vec3 colour) {
    return DrawItem{glm::scale(glm::translate(glm::mat4(1), at), size), glm::vec4(colour, 1), MeshId::Box,
                    true};
  };
  const auto plane = [](glm::vec3 at, float width, float depth, glm::vec3 colour) {
    return DrawItem{glm::scale(glm::translate(glm::mat4(1), at), {width, 1, depth}), glm::vec4(colour, 1),
                    MeshId::Plane, false};
  };
  Frame frame;
  frame.camera = LookAt({14, 12, 20}, {0, 4, 0});
  frame.camera.farPlane = 60;  // within Low's draw distance: no haze of its own
  frame.fog.density = 0;
  const glm::vec3 wall{0.8f, 0.7f, 0.6f}, trim{0.3f, 0.3f, 0.35f}, grass{0.3f, 0.6f, 0.3f},
      paving{0.6f, 0.6f, 0.6f};
  // An office with a pillar through it, on paving laid over a field.
  const std::vector<DrawItem> whole = {plane({0, 0, 0}, 80, 80, grass), plane({0, 0.02f, 0}, 20, 20, paving),
                                       box({0, 5, 0}, {10, 10, 10}, wall),
                                       box({2, 5, 0}, {0.7f, 9, 10.24f}, trim)};
  // The same with only what shows: the pillar's two ends, the field around the paving.
  const std::vector<DrawItem> shown = {
      plane({0, 0, 25}, 80, 30, grass),           plane({0, 0, -25}, 80, 30, grass),
      plane({25, 0, 0}, 30, 20, grass),           plane({-25, 0, 0}, 30, 20, grass),
      plane({0, 0.02f, 0}, 20, 20, paving),       box({0, 5, 0}, {10, 10, 10}, wall),
      box({2, 5, 5.06f}, {0.7f, 9, 0.12f}, trim), box({2, 5, -5.06f}, {0.7f, 9, 0.12f}, trim)};
  const auto picture = [&](const std::vector<DrawItem>& items) {
    frame.items = items;
    renderer->Render(frame, kWidth, kHeight);
    platform::Image image = window->ReadBackBuffer();
    window->SwapBuffers();
    return image;
  };
  const platform::Image trimmed = picture(whole);
  EXPECT_GT(renderer->LastCounters().instances, static_cast<int>(whole.size())) << "drawn in pieces";
  const platform::Image reference = picture(shown);
  int differing = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const glm::ivec3 d = glm::abs(Pixel(trimmed, x, y) - Pixel(reference, x, y));
      if (std::max({d.r, d.g, d.b}) > 3) ++differing;
    }
  EXPECT_LT(differing, kWidth * kHeight / 200) << "only seam pixels may differ";
  ASSERT_NE(Pixel(trimmed, kWidth / 2, kHeight / 2), Pixel(trimmed, 2, kHeight - 3))
      << "a scene, not a blank";
}

}  // namespace
}  // namespace engine::render
