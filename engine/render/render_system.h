// engine/render/render_system: the render stage of a windowed world. It turns the scene into a
// render::Frame, draws it, paints the widget canvas over it and presents.
//
// Contract
// - Collect builds the frame from the registered components (scene_render.h): the camera of the
//   active SceneCamera that started last (its object's world position and rotation; none: a default
//   camera and no items, so only the sky shows), the last enabled Environment (none: render.h's
//   defaults), and one DrawItem per registered MeshRenderer with model = its object's LocalToWorld().
//   Item order is not hierarchy order (opaque items need none). The item vector is reused, so a
//   scene of steady size allocates nothing per frame.
// - At qualities whose shadows are blobs (contact shadows), a part whose bottom is higher above the
//   ground than the part is tall, or that is wider than 7 units, or whose contactShadow is off,
//   casts none (see CastsContactShadow in the source); with a shadow map every caster casts.
// - Components enabled before the system was made are picked up when it is made (one walk of the
//   tree); after that the system only follows the components' own OnEnable / OnDisable.
// - Without a Renderer the system only collects (tests, tools): the render stage then builds the
//   frame and draws nothing.
// - A widget that hides the whole window (an opaque square Panel over all of it, as a full-screen ad
//   draws: detail/widget_drawing.h LastCover) hides the 3D frame and the widgets before it: they
//   are not drawn that frame (Collect still runs).
// - Under a shade over the whole window (detail/widget_drawing.h FirstShade: a dialog dimming the
//   level) the 3D frame is not drawn again while the view stays the same (camera, light, fog, sky,
//   window size): the renderer's kept picture of it is shown, from the second frame of that view on,
//   and the widgets are drawn as always. Items that move meanwhile show when the view changes or
//   the shade goes.
// - With one, each render stage: Collect, Renderer::Render into the window's back buffer, the widget
//   draw list of the world's UiSystem (built earlier in the same stage: add the UiSystem first) and
//   the overlay through Dear ImGui, a pending screenshot read from the back buffer, then the swap;
//   then it waits until the driver is at most two frames behind (detail/frame_throttle.h).
// - PictureCameras (scene_render.h) whose picture is due are drawn at the start of the render stage,
//   before the frame, each through Renderer::RenderPicture; a Panel whose image names a picture
//   paints its texture. A camera's picture is released when it leaves.
// - The QualitySettings service's level (0 Low, 1 Medium, 2 High) applies to the renderer at once:
//   the system listens to it from construction to destruction.
// - Lifetime: per world. The Renderer, ImGuiLayer and Window must outlive the system, and the
//   QualitySettings service must outlive the world (Runtime owns it that way).
// - Main thread only, with the window's GL context current.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/quality/quality.h"
#include "engine/render/render.h"
#include "engine/render/scene_render.h"

namespace engine {

namespace platform {
class Window;
}
namespace render::detail {
class ImGuiLayer;
class FrameThrottle;
}  // namespace render::detail

// What the last render stage cost, in milliseconds of the main thread, with the renderer's counters.
struct RenderStats {
  double collectMs = 0;   // the scene walk
  double drawMs = 0;      // 3D frame, widgets and overlay handed to GL
  double presentMs = 0;   // screenshot read-back and the swap (a software rasteriser finishes here)
  double picturesMs = 0;  // PictureCameras drawn this stage (most stages: none)
  int pictures = 0;
  double StageMs() const { return collectMs + picturesMs + drawMs + presentMs; }
  render::Counters counters;
};

// What a RenderSystem draws with; without a renderer it only collects. `layer` may be missing (no
// widgets then).
struct RenderOutput {
  render::Renderer* renderer = nullptr;
  render::detail::ImGuiLayer* layer = nullptr;
  platform::Window* window = nullptr;  // needed with a renderer: size, screenshots, swap
};

class RenderSystem final : public System, public SceneRenderRegistry {
 public:
  explicit RenderSystem(World& world, RenderOutput output = {});
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // Rebuilds the frame from the world now; the render stage calls it first.
  const render::Frame& Collect();
  const render::Frame& CurrentFrame() const { return frame; }
  // The camera the last Collect looked through; empty when the scene has none.
  Ref<SceneCamera> ActiveCamera() const;
  std::size_t RegisteredRenderers() const { return renderers.size(); }

  // Drawn with ImGui after the widgets, each frame (a debug overlay); an empty function removes it.
  void SetOverlay(std::function<void()> draw) { overlay = std::move(draw); }
  // While off, the Render stage draws and presents nothing: a replay played faster than real time
  // shows the last of the frames it plays at once.
  void SetDrawing(bool on) { drawingOn = on; }
  // Writes the next drawn frame to `file` as a PNG before it is presented; the callback (optional)
  // hears whether it was written. A second request before that frame replaces the first.
  void RequestScreenshot(std::filesystem::path file, std::function<void(bool written)> done = {});

  const RenderStats& LastStats() const { return stats; }

  void RunStage(Stage stage, World& world) override;

  // SceneRenderRegistry
  void Join(MeshRenderer& renderer) override;
  void Leave(MeshRenderer& renderer) override;
  void Join(SceneCamera& camera) override;
  void Leave(SceneCamera& camera) override;
  void Join(Environment& environment) override;
  void Leave(Environment& environment) override;
  void Join(PictureCamera& camera) override;
  void Leave(PictureCamera& camera) override;

 private:
  struct Screenshot {
    std::filesystem::path file;
    std::function<void(bool)> done;
  };

  struct Picture {
    Ref<PictureCamera> camera;
    int drawnVersion = 0;
    int id = 0;  // the renderer's; 0 until drawn
  };

  void Adopt(Object& object);
  render::DrawItem ItemOf(const MeshRenderer& renderer, const glm::mat4& model) const;
  void DrawPictures();
  void AddSubject(const Object& object, render::Frame& into) const;
  // The texture of the newest picture of that name, for the painter; 0: none.
  std::uint32_t PictureNamed(std::string_view name) const;
  void ApplyQuality(int level);
  void Draw(World& world);
  // True when it drew the 3D frame, or showed its kept picture: under a shade.
  bool DrawUnderShade(bool shaded, int width, int height);
  void DrawUi(World& world);
  void Present();

  struct Drawing;  // widget fonts, their texture and the painter: only with a layer

  World& world;
  RenderOutput output;
  QualitySettings* quality = nullptr;
  render::Frame frame;
  // Each component leaves in its OnDisable; the handles also read empty should one go unseen.
  std::vector<Ref<MeshRenderer>> renderers;
  std::vector<Ref<SceneCamera>> cameras;  // in the order they started; the last one looks
  std::vector<Ref<Environment>> environments;
  std::vector<Picture> pictures;
  render::Frame pictureFrame;  // reused
  std::unique_ptr<Drawing> drawing;
  std::unique_ptr<render::detail::FrameThrottle> throttle;  // with a renderer
  std::function<void()> overlay;
  bool drawingOn = true;
  std::optional<Screenshot> screenshot;
  RenderStats stats;
  Subscription qualityListener;
  bool contactShadowsOnly = false;   // the quality in use draws blob shadows
  std::optional<std::size_t> cover;  // this frame: the widget that hides everything before it
  struct ShadedFrame {
    render::Frame view;  // of the last frame drawn under a shade, without its items
    int width = 0;
    int height = 0;
    bool kept = false;  // the renderer keeps its picture
  };
  std::optional<ShadedFrame> underShade;  // while a shade is up
};

}  // namespace engine
