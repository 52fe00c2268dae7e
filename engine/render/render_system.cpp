// RenderSystem: the registry of drawable components, the scene walk into a render::Frame, and the
// windowed half that draws, paints the widgets and presents.
#include "engine/render/render_system.h"

#include <imgui.h>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/platform/gl_api.h"
#include "engine/platform/window.h"
#include "engine/render/detail/font_texture.h"
#include "engine/render/detail/frame_throttle.h"
#include "engine/render/detail/imgui_layer.h"
#include "engine/render/detail/mesh_builder.h"
#include "engine/render/detail/widget_drawing.h"
#include "engine/render/detail/widget_fonts.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {

using Steady = std::chrono::steady_clock;

double MsSince(Steady::time_point start) {
  return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

// Erases the handle to `target` (and any emptied handle) keeping the order of the rest.
template <class T>
void EraseHandle(std::vector<Ref<T>>& list, const T& target) {
  std::erase_if(list, [&](const Ref<T>& handle) { return !handle || handle.Get() == &target; });
}

// The last handle that still names an active-and-enabled component.
template <class T>
T* Newest(const std::vector<Ref<T>>& list) {
  for (auto at = list.rbegin(); at != list.rend(); ++at) {
    T* component = at->Get();
    if (component && component->IsActiveAndEnabled()) return component;
  }
  return nullptr;
}

// Blob shadows are contact shadows, and blobs are the costliest fill at Medium on a software
// rasteriser, so only parts whose blob shows cast one there. Not a part whose bottom is higher above
// the ground than the part is tall (a tower's upper window bands, a lamp's head, a car's roof): its
// blob would darken ground its own lower parts already shade. Not a part wider than
// kMaxContactShadowWidth (a building block, a bus body): its blob would lie mostly under itself,
// and the smaller parts standing at its foot still cast theirs.
constexpr float kMaxContactShadowWidth = 7;

bool CastsContactShadow(const glm::mat4& model, render::MeshId mesh, float groundHeight) {
  const float width = std::max(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[2])));
  const float halfHeight = render::detail::HalfHeight(mesh) * glm::length(glm::vec3(model[1]));
  return width <= kMaxContactShadowWidth && model[3].y - halfHeight - groundHeight <= 2 * halfHeight;
}

bool SameCamera(const render::Camera& a, const render::Camera& b) {
  return a.position == b.position && a.rotation == b.rotation && a.fovYDegrees == b.fovYDegrees &&
         a.nearPlane == b.nearPlane && a.farPlane == b.farPlane;
}

// The same camera in the same light, fog, sky and ground height: the items may differ.
bool SameView(const render::Frame& a, const render::Frame& b) {
  const auto& la = a.light;
  const auto& lb = b.light;
  return SameCamera(a.camera, b.camera) && la.direction == lb.direction && la.colour == lb.colour &&
         la.intensity == lb.intensity && la.specular == lb.specular && a.ambient == b.ambient &&
         a.fog.colour == b.fog.colour && a.fog.density == b.fog.density && a.sky.top == b.sky.top &&
         a.sky.horizon == b.sky.horizon && a.groundHeight == b.groundHeight;
}

}  // namespace

struct RenderSystem::Drawing {
  render::detail::WidgetFonts fonts;
  render::detail::FontTexture fontTexture;
  render::detail::WidgetPainter painter;
};

RenderSystem::RenderSystem(World& w, RenderOutput o) : world(w), output(o) {
  assert((!output.renderer || output.window) && "RenderSystem: a renderer needs the window it draws into");
  world.GetServices().sceneRender = this;
  if (output.renderer && output.layer) {
    drawing = std::make_unique<Drawing>();
    drawing->painter.SetPictures([this](std::string_view name) {
      const std::uint32_t texture = PictureNamed(name);
      return texture ? reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture)) : ImTextureID{};
    });
  }
  if (output.renderer) throttle = std::make_unique<render::detail::FrameThrottle>();
  quality = world.GetServices().quality;
  if (quality) {
    qualityListener = quality->AddListener([this](int level, bool) { ApplyQuality(level); });
    ApplyQuality(quality->GetLevel());
  } else {
    const render::Quality current =
        output.renderer ? output.renderer->CurrentQuality() : render::Quality::Medium;
    ApplyQuality(static_cast<int>(current));
  }
  for (const auto& root : world.Roots()) Adopt(*root);
}

RenderSystem::~RenderSystem() {
  for (const Picture& each : pictures) {
    if (each.id && output.renderer) output.renderer->ReleasePicture(each.id);
  }
  if (world.GetServices().sceneRender == this) world.GetServices().sceneRender = nullptr;
}

void RenderSystem::Adopt(Object& object) {
  if (!object.ActiveInHierarchy()) return;
  for (const auto& component : object.Components()) {
    if (!component->IsActiveAndEnabled()) continue;
    if (auto* renderer = dynamic_cast<MeshRenderer*>(component.get())) Join(*renderer);
    if (auto* camera = dynamic_cast<SceneCamera*>(component.get())) Join(*camera);
    if (auto* environment = dynamic_cast<Environment*>(component.get())) Join(*environment);
    if (auto* picture = dynamic_cast<PictureCamera*>(component.get())) Join(*picture);
  }
  for (std::size_t i = 0; i < object.ChildCount(); ++i) Adopt(*object.Child(i));
}

void RenderSystem::ApplyQuality(int level) {
  const auto clamped = static_cast<render::Quality>(std::clamp(level, 0, render::kQualityCount - 1));
  contactShadowsOnly = render::SettingsFor(clamped).blobShadows;
  if (output.renderer) output.renderer->SetQuality(clamped);
}

// ---- the registry ----

void RenderSystem::Join(MeshRenderer& renderer) {
  const int index = renderer.slot.index;
  if (index >= 0 && static_cast<std::size_t>(index) < renderers.size() && renderers[index] == &renderer)
    return;
  renderer.slot.index = static_cast<int>(renderers.size());
  renderers.emplace_back(renderer);
}

void RenderSystem::Leave(MeshRenderer& renderer) {
  const int index = renderer.slot.index;
  renderer.slot.index = -1;
  if (index < 0 || static_cast<std::size_t>(index) >= renderers.size() || renderers[index] != &renderer)
    return;
  // Swap with the last: order does not matter to opaque drawing, and leaving stays O(1).
  if (static_cast<std::size_t>(index) + 1 != renderers.size()) {
    renderers[index] = std::move(renderers.back());
    if (MeshRenderer* moved = renderers[index].Get()) moved->slot.index = index;
  }
  renderers.pop_back();
}

void RenderSystem::Join(SceneCamera& camera) {
  EraseHandle(cameras, camera);
  cameras.emplace_back(camera);
}
void RenderSystem::Leave(SceneCamera& camera) { EraseHandle(cameras, camera); }

void RenderSystem::Join(Environment& environment) {
  EraseHandle(environments, environment);
  environments.emplace_back(environment);
}
void RenderSystem::Leave(Environment& environment) { EraseHandle(environments, environment); }

void RenderSystem::Join(PictureCamera& camera) {
  for (const Picture& each : pictures) {
    if (each.camera.Get() == &camera) return;
  }
  pictures.push_back({Ref<PictureCamera>(camera)});
}

void RenderSystem::Leave(PictureCamera& camera) {
  std::erase_if(pictures, [&](const Picture& each) {
    const bool gone = !each.camera || each.camera.Get() == &camera;
    if (gone && each.id && output.renderer) output.renderer->ReleasePicture(each.id);
    return gone;
  });
}

Ref<SceneCamera> RenderSystem::ActiveCamera() const { return Ref<SceneCamera>(Newest(cameras)); }

// ---- the scene walk ----

const render::Frame& RenderSystem::Collect() {
  static const render::Frame kDefaults;
  frame.items.clear();
  const Environment* environment = Newest(environments);
  frame.light = environment ? environment->light : kDefaults.light;
  frame.ambient = environment ? environment->ambient : kDefaults.ambient;
  frame.fog = environment ? environment->fog : kDefaults.fog;
  frame.sky = environment ? environment->sky : kDefaults.sky;
  frame.groundHeight = environment ? environment->groundHeight : kDefaults.groundHeight;

  const SceneCamera* camera = Newest(cameras);
  if (!camera) {
    frame.camera = kDefaults.camera;
    return frame;
  }
  const Object& eye = camera->GetObject();
  frame.camera = {eye.Position(), eye.Rotation(), camera->fovYDegrees, camera->nearPlane, camera->farPlane};
  for (std::size_t i = 0; i < renderers.size();) {
    const MeshRenderer* renderer = renderers[i].Get();
    if (!renderer) {  // gone without its OnDisable: forget it
      renderers[i] = std::move(renderers.back());
      if (MeshRenderer* moved = renderers[i].Get()) moved->slot.index = static_cast<int>(i);
      renderers.pop_back();
      continue;
    }
    ++i;
    if (!renderer->IsActiveAndEnabled()) continue;
    frame.items.push_back(ItemOf(*renderer, renderer->GetObject().LocalToWorld()));
  }
  return frame;
}

render::DrawItem RenderSystem::ItemOf(const MeshRenderer& renderer, const glm::mat4& model) const {
  const bool casts = renderer.castsShadow &&
                     (!contactShadowsOnly || (renderer.contactShadow &&
                                              CastsContactShadow(model, renderer.mesh, frame.groundHeight)));
  return {model, renderer.colour, renderer.mesh, casts};
}

// ---- pictures ----

void RenderSystem::AddSubject(const Object& object, render::Frame& into) const {
  if (const auto* renderer = object.GetComponent<MeshRenderer>(); renderer && renderer->Enabled())
    into.items.push_back(ItemOf(*renderer, object.LocalToWorld()));
  for (std::size_t i = 0; i < object.ChildCount(); ++i) AddSubject(*object.Child(i), into);
}

void RenderSystem::DrawPictures() {
  stats.pictures = 0;
  stats.picturesMs = 0;
  const Steady::time_point started = Steady::now();
  for (Picture& each : pictures) {
    const PictureCamera* camera = each.camera.Get();
    if (!camera || camera->Version() == each.drawnVersion) continue;
    each.drawnVersion = camera->Version();
    pictureFrame.items.clear();
    const Object& eye = camera->GetObject();
    pictureFrame.camera = {eye.Position(), eye.Rotation(), camera->fovYDegrees, camera->nearPlane,
                           camera->farPlane};
    pictureFrame.light = frame.light;
    pictureFrame.ambient = frame.ambient;
    pictureFrame.fog.density = 0;
    pictureFrame.sky = camera->background;
    pictureFrame.groundHeight = frame.groundHeight;
    if (const Object* subject = camera->subject.Get()) AddSubject(*subject, pictureFrame);
    each.id = output.renderer->RenderPicture(pictureFrame, camera->width, camera->height,
                                             output.window->Width(), output.window->Height(), each.id);
    ++stats.pictures;
  }
  if (stats.pictures > 0) stats.picturesMs = MsSince(started);
}

std::uint32_t RenderSystem::PictureNamed(std::string_view name) const {
  for (auto at = pictures.rbegin(); at != pictures.rend(); ++at) {
    const PictureCamera* camera = at->camera.Get();
    if (camera && at->id && camera->picture == name) return output.renderer->PictureTexture(at->id);
  }
  return 0;
}

// ---- drawing ----

void RenderSystem::RequestScreenshot(std::filesystem::path file, std::function<void(bool)> done) {
  screenshot = Screenshot{std::move(file), std::move(done)};
}

void RenderSystem::RunStage(Stage stage, World& w) {
  if (stage != Stage::Render || !drawingOn) return;
  const Steady::time_point started = Steady::now();
  Collect();
  stats.collectMs = MsSince(started);
  if (!output.renderer) return;
  DrawPictures();
  const Steady::time_point drawn = Steady::now();
  Draw(w);
  stats.drawMs = MsSince(drawn);
  const Steady::time_point presented = Steady::now();
  Present();
  stats.presentMs = MsSince(presented);
  stats.counters = output.renderer->LastCounters();
}

void RenderSystem::Draw(World& w) {
  const UiSystem* ui = w.GetServices().ui;
  const int width = output.window->Width();
  const int height = output.window->Height();
  const glm::vec2 windowSize(width, height);
  cover = drawing && ui ? render::detail::LastCover(ui->DrawList(), windowSize) : std::nullopt;
  const bool shaded = !cover && drawing && ui && render::detail::FirstShade(ui->DrawList(), windowSize);
  if (cover) {
    // A widget hides the whole 3D frame (a full-screen ad): the costliest pass is not drawn at all.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
  } else if (!DrawUnderShade(shaded, width, height)) {
    output.renderer->Render(frame, width, height);
    // Hands the 3D frame to the rasteriser now: a software one (llvmpipe) then fills it on its own
    // threads while this one builds the widgets, instead of starting at the swap.
    glFlush();
  }
  if (drawing) DrawUi(w);
}

// Under a full-screen shade (a dialog over the level) the scene is dimmed to a fifth and the camera
// mostly stands still: once the view has been the same for two frames its picture is kept and shown
// again for as long as the view stays the same, instead of the 3D frame being drawn anew each frame.
// What moves in the scene meanwhile (walkers under the shade) shows again when the shade goes or the
// camera moves. Keeping the picture reads the window back, which makes a software rasteriser finish
// the frame at once, so it waits for a view seen twice.
bool RenderSystem::DrawUnderShade(bool shaded, int width, int height) {
  if (!shaded) {
    // The copy is a whole window of pixels: it does not stay for the next shade.
    if (underShade) output.renderer->ReleaseKeptPicture();
    underShade.reset();
    return false;
  }
  const bool same = underShade && underShade->width == width && underShade->height == height &&
                    SameView(underShade->view, frame);
  if (same && underShade->kept && output.renderer->ShowKept(width, height)) return true;
  output.renderer->Render(frame, width, height);
  if (same) {
    output.renderer->KeepPicture();
    underShade->kept = true;
  } else {
    if (!underShade) underShade.emplace();
    // The view without its items: they are not compared.
    render::Frame& view = underShade->view;
    view.camera = frame.camera;
    view.light = frame.light;
    view.ambient = frame.ambient;
    view.fog = frame.fog;
    view.sky = frame.sky;
    view.groundHeight = frame.groundHeight;
    underShade->width = width;
    underShade->height = height;
    underShade->kept = false;
  }
  glFlush();
  return true;
}

void RenderSystem::DrawUi(World& w) {
  static const std::vector<DrawCommand> kNone;
  const UiSystem* ui = w.GetServices().ui;
  const std::vector<DrawCommand>& commands = ui ? ui->DrawList() : kNone;
  // The atlas cannot change inside an ImGui frame, so new sizes are baked before it starts.
  if (drawing->fonts.Prepare(commands)) {
    int width = 0, height = 0;
    const unsigned char* pixels = drawing->fonts.Pixels(width, height);
    if (pixels) drawing->fonts.SetTexture(drawing->fontTexture.Upload(pixels, width, height));
    drawing->fonts.ReleasePixels();
  }
  output.layer->NewFrame();
  const ImGuiIO& io = ImGui::GetIO();
  const float pointsPerPixel = io.DisplayFramebufferScale.x > 0 ? 1.0f / io.DisplayFramebufferScale.x : 1.0f;
  // The background list lies under every ImGui window, so the overlay reads over the widgets.
  drawing->painter.Paint(*ImGui::GetBackgroundDrawList(), commands, drawing->fonts, pointsPerPixel,
                         cover.value_or(0));
  if (overlay) overlay();
  output.renderer->BeginOverlay();
  output.layer->Render();
  output.renderer->EndOverlay();
}

void RenderSystem::Present() {
  if (screenshot) {
    Screenshot taken = std::move(*screenshot);
    screenshot.reset();
    const bool written = output.window->SaveScreenshot(taken.file);
    if (written) log::Info("RENDER", "screenshot written to ", taken.file.string());
    if (taken.done) taken.done(written);
  }
  output.window->SwapBuffers();
  throttle->EndFrame();
}

}  // namespace engine
