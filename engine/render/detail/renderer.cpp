#include <malloc.h>

#include <cstdio>
// Renderer: the frame, pass by pass. Render() reads in the order the GPU work happens.
#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/detail/draw_distance.h"
#include "engine/render/detail/frustum.h"
#include "engine/render/detail/gl_mesh.h"
#include "engine/render/detail/gpu_timer.h"
#include "engine/render/detail/hidden_surfaces.h"
#include "engine/render/detail/instance_batch.h"
#include "engine/render/detail/render_targets.h"
#include "engine/render/detail/shaders.h"
#include "engine/render/detail/shadow_math.h"
#include "engine/render/detail/sky_cells.h"
#include "engine/render/detail/sky_cover.h"
#include "engine/render/render.h"

namespace engine::render {

using namespace detail;

namespace {

// Program::Build puts the dialect's version line before them.
std::string WithDefines(const char* defines, const char* source) { return std::string(defines) + source; }

Program LitVariant(const char* name, const char* defines) {
  return Program::Build(name, WithDefines(defines, shaders::kLitVertex),
                        WithDefines(defines, shaders::kLitFragment));
}

std::string SkyGridVertexSource() {
  const std::string cells = "#define SKY_CELLS " + std::to_string(shaders::kSkyGridCells) + "\n";
  return WithDefines(cells.c_str(), shaders::kSkyColour) + shaders::kSkyGridVertex;
}

enum class Shading {
  Sky,
  SkyGrid,
  LitPerVertex,
  LitPerVertexFogged,
  LitPerPixel,
  LitShadowed,
  Depth,
  Blob,
  Count
};

constexpr std::size_t kShadings = static_cast<std::size_t>(Shading::Count);

Program BuildShading(Shading shading) {
  switch (shading) {
    case Shading::Sky:
      return Program::Build("sky", shaders::kSkyVertex,
                            WithDefines("", shaders::kSkyColour) + shaders::kSkyFragment);
    case Shading::SkyGrid:
      return Program::Build("sky grid", SkyGridVertexSource(), shaders::kSkyGridFragment);
    case Shading::LitPerVertex:
      return LitVariant("lit per vertex", "#define VERTEX_LIGHTING\n");
    case Shading::LitPerVertexFogged:
      return LitVariant("lit and fogged per vertex", "#define VERTEX_LIGHTING\n#define VERTEX_FOG\n");
    case Shading::LitPerPixel:
      return LitVariant("lit per pixel", "");
    case Shading::LitShadowed:
      return LitVariant("lit with shadows", "#define SHADOW_MAP\n");
    case Shading::Depth:
      return Program::Build("shadow depth", shaders::kDepthVertex, shaders::kDepthFragment);
    case Shading::Blob:
      return Program::Build("blob shadow", shaders::kBlobVertex, shaders::kBlobFragment);
    case Shading::Count:
      break;
  }
  return {};
}

// The renderer's programs, each built the first time a pass asks for it: a quality pays only for
// the shaders it draws with (a software driver keeps a megabyte or more of compiled code and
// intermediate forms per program). One that fails to build is tried once and stays empty; the
// passes fall back without it.
class Programs {
 public:
  const Program& operator[](Shading shading) {
    const auto index = static_cast<std::size_t>(shading);
    if (!tried[index]) {
      built[index] = BuildShading(shading);
      tried[index] = true;
    }
    return built[index];
  }

 private:
  std::array<Program, kShadings> built;
  std::array<bool, kShadings> tried{};
};

// 1 - 2^(-fogK d^2) is exponential-squared fog of `density` (see shaders.cpp).
float FogK(float density) { return density * density * 1.44269504f; }

// How far fog worked out per vertex may stray from the exact value, as a share of the way to the
// fog colour: 2 % is half a step of 8-bit colour between typical scenery and the fog.
constexpr float kVertexFogTolerance = 0.02f;
// A quality that fogs per vertex wherever it can still takes the fog per pixel on triangles so long
// that per vertex they would stray by more than this: a ground plane or a road whose corners lie
// deep in the fog would otherwise take the fog colour all over, under the animal's feet too.
constexpr float kVertexFogEverywhereTolerance = 0.1f;

// The lit pass hands its work to the driver every this many triangles. A software rasteriser
// (llvmpipe) starts filling pixels only when it is handed a batch, and its vertex work runs on
// this thread: in parts, the pixels of one part are filled while the next is submitted. The
// window's swap then waits for less (a swap that copies to an X server waits for the whole frame).
constexpr std::int64_t kTrianglesPerFlush = 6000;

// The largest planes of the lit pass are tried as the sky's cover (sky_cover.h); the rest are
// ground layers lying on them or specks.
constexpr std::size_t kSkyCoverCandidates = 4;

// Per-frame values several passes share.
struct FrameConstants {
  glm::mat4 viewProjection;
  glm::vec3 toLight;
  glm::vec3 lightColour;
};

}  // namespace

struct Renderer::State {
  Quality quality;
  Programs programs;
  Buffer instanceBuffer = MakeBuffer();
  std::size_t instanceCapacity = 0;  // bytes allocated in instanceBuffer
  VertexArray emptyVertexArray = MakeVertexArray();
  std::optional<MeshSet> meshes;
  CopyPrograms copies;  // before the targets that draw with them
  SceneTarget scene{copies};
  ShadowTarget shadow;
  PictureCopy keptPicture{copies};            // RenderSystem shows it again under a shade
  bool drawnInTarget = false;                 // the last Render drew through `scene`
  bool keptInTarget = false;                  // and KeepPicture keeps it there
  std::unordered_map<int, Texture> pictures;  // RenderPicture's, by id
  int nextPicture = 1;
  std::vector<unsigned char> pictureBytes;  // scratch for RenderPicture's read-back
  bool sceneTargetFailed = false;           // per quality: stop retrying a target the driver refused
  bool shadowTargetFailed = false;
  InstanceBatch batch;
  std::vector<DrawItem> trimmed;  // the frame's items less their hidden parts, where the quality trims them
  SkyCells skyCells;              // the grid sky's cells to draw this frame
  std::vector<int> skyFirst, skyCount;  // the same in vertices
  GpuTimer gpuTimer;
  Counters counters;
  int windowWidth = 0;
  int windowHeight = 0;
  int viewportWidth = 0;  // of the target the 3D passes draw into
  int viewportHeight = 0;
  struct SkyCandidate {
    float area;
    int instance;  // in batch.instances
  };
  std::vector<SkyCandidate> skyCandidates;  // scratch: the lit planes tried as the sky's cover
  std::int64_t trianglesSinceFlush = 0;

  State(Quality q, Programs p) : quality(q), programs(std::move(p)) { meshes.emplace(instanceBuffer.Get()); }

  void Upload();
  void DrawMeshes(bool shadowRuns, std::optional<FogStep> only = std::nullopt);
  void DrawInParts(int group, Range range);
  bool FogsPerVertex(bool shadowed);
  bool WantsShadowMap();
  void ShadowPass(const ShadowFit& fit);
  bool SkyOnGrid();
  void PlanSky(const Frame& frame, const FrameConstants& constants);
  void SkyPass(const Frame& frame, const FrameConstants& constants);
  int SkyRowsCovered(const Frame& frame, const FrameConstants& constants);
  const Program& LitProgram(bool shadowed);
  void LitPass(const Frame& frame, const FrameConstants& constants, const ShadowFit* shadowFit);
  void BlobPass(const Frame& frame, const FrameConstants& constants);
  GLuint BindSceneTarget(const QualitySettings& settings);
  void DrawScene(const Frame& frame, const FrameConstants& constants, const ShadowFit* shadowFit);
};

std::unique_ptr<Renderer> Renderer::Create(Quality quality) {
  // The sky and the cheapest lighting are the picture; the rest falls away if it fails.
  Programs programs;
  if (!programs[Shading::Sky] || !programs[Shading::LitPerVertex]) {
    log::Error("RENDER", "the driver rejects the basic shaders; no 3D drawing");
    return nullptr;
  }
  return std::unique_ptr<Renderer>(new Renderer(std::make_unique<State>(quality, std::move(programs))));
}

Renderer::Renderer(std::unique_ptr<State> s) : state(std::move(s)) {}
Renderer::~Renderer() = default;

void Renderer::SetQuality(Quality quality) {
  if (quality == state->quality) return;
  state->quality = quality;
  // The targets of the old quality go now; the new ones are made by the next Render.
  state->scene.Release();
  state->shadow.Release();
  state->keptPicture.Release();
  state->keptInTarget = state->drawnInTarget = false;
  state->sceneTargetFailed = state->shadowTargetFailed = false;
}

Quality Renderer::CurrentQuality() const { return state->quality; }
const Counters& Renderer::LastCounters() const { return state->counters; }

// ---- passes ----

void Renderer::State::Upload() {
  const std::size_t bytes = batch.instances.size() * sizeof(InstanceData);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer.Get());
  // Orphaning the storage lets the driver keep the last frame's copy while it is still drawn.
  if (bytes > instanceCapacity) instanceCapacity = std::max(bytes, instanceCapacity * 2);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), batch.instances.data());
}

// Every group's runs of the pass, or those of groups fogged at `only`.
void Renderer::State::DrawMeshes(bool shadowRuns, std::optional<FogStep> only) {
  for (int m = 0; m < kMeshGroups; ++m) {
    if (only && FogOfGroup(m) != *only) continue;
    const Range range = shadowRuns ? batch.meshes[m].shadow : batch.meshes[m].lit;
    if (range.count == 0) continue;
    if (!shadowRuns) {
      DrawInParts(m, range);
      continue;
    }
    counters.triangles += meshes->Draw(MeshOfGroup(m), DetailOfGroup(m), range.first, range.count);
    ++counters.drawCalls;
  }
}

// Draws one group's range, flushing every kTrianglesPerFlush triangles of the pass.
void Renderer::State::DrawInParts(int group, Range range) {
  const MeshId mesh = MeshOfGroup(group);
  const Detail detail = DetailOfGroup(group);
  const std::int64_t perInstance = std::max(1, meshes->Triangles(mesh, detail));
  while (range.count > 0) {
    const std::int64_t room =
        std::max<std::int64_t>(1, (kTrianglesPerFlush - trianglesSinceFlush) / perInstance);
    const int count = static_cast<int>(std::min<std::int64_t>(range.count, room));
    const std::int64_t drawn = meshes->Draw(mesh, detail, range.first, count);
    counters.triangles += drawn;
    ++counters.drawCalls;
    trianglesSinceFlush += drawn;
    if (trianglesSinceFlush >= kTrianglesPerFlush) {
      glFlush();
      trianglesSinceFlush = 0;
    }
    range.first += count;
    range.count -= count;
  }
}

// Makes the shadow map's target when the quality asks for one; false when it is off or failed.
bool Renderer::State::WantsShadowMap() {
  const QualitySettings& settings = SettingsFor(quality);
  if (!settings.shadowMap || !programs[Shading::Depth] || !programs[Shading::LitShadowed] ||
      shadowTargetFailed)
    return false;
  if (!shadow.Ensure(settings.shadowMapSize)) shadowTargetFailed = true;
  return !shadowTargetFailed;
}

void Renderer::State::ShadowPass(const ShadowFit& fit) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadow.Framebuffer());
  glViewport(0, 0, shadow.Size(), shadow.Size());
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Back faces into the map: the lit side of a caster is then never compared against itself.
  glCullFace(GL_FRONT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  programs[Shading::Depth].Use();
  programs[Shading::Depth].Set("lightViewProjection", fit.lightViewProjection);
  DrawMeshes(true);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glCullFace(GL_BACK);
}

// The rows at the bottom of the view that the lit pass's largest planes fill edge to edge. Each
// plane's area is worked out once and only the few kept are copied: the lit planes include every
// piece of a trimmed box.
int Renderer::State::SkyRowsCovered(const Frame& frame, const FrameConstants& constants) {
  skyCandidates.clear();
  for (int m = 0; m < kMeshGroups; ++m) {
    if (MeshOfGroup(m) != MeshId::Plane) continue;
    const Range range = batch.meshes[m].lit;
    for (int i = range.first; i < range.first + range.count; ++i) {
      const glm::mat4& model = batch.instances[i].model;
      skyCandidates.push_back({glm::length(glm::cross(glm::vec3(model[0]), glm::vec3(model[2]))), i});
    }
  }
  const std::size_t kept = std::min(skyCandidates.size(), kSkyCoverCandidates);
  std::partial_sort(skyCandidates.begin(), skyCandidates.begin() + static_cast<std::ptrdiff_t>(kept),
                    skyCandidates.end(),
                    [](const SkyCandidate& a, const SkyCandidate& b) { return a.area > b.area; });
  std::array<glm::mat4, kSkyCoverCandidates> cover;
  for (std::size_t k = 0; k < kept; ++k) cover[k] = batch.instances[skyCandidates[k].instance].model;
  return RowsCoveredFromBottom(std::span<const glm::mat4>(cover.data(), kept), constants.viewProjection,
                               frame.camera.position, viewportHeight);
}

namespace {

// How far the far plane lies into the fog, 0..1: the sky blends into the fog that much at the horizon.
float HorizonFog(const Frame& frame) {
  return 1.0f - std::exp(-std::pow(frame.fog.density * frame.camera.farPlane, 2.0f));
}

}  // namespace

// Where the quality fogs everything per vertex, the sky's colour is per vertex too (a grid).
bool Renderer::State::SkyOnGrid() {
  return SettingsFor(quality).vertexFogEverywhere && programs[Shading::SkyGrid];
}

// The grid sky draws only the cells above the horizon (or in the sun's halo); the frame is
// cleared to the sky's colour below it, so the rest costs the rasteriser a clear, not a pass.
void Renderer::State::PlanSky(const Frame& frame, const FrameConstants& constants) {
  const SkyLook look{frame.sky.horizon, frame.fog.colour, HorizonFog(frame), constants.toLight,
                     constants.lightColour};
  skyCells.Plan(glm::inverse(constants.viewProjection), frame.camera.position, look, shaders::kSkyGridCells);
  skyFirst.clear();
  skyCount.clear();
  for (std::size_t run = 0; run < skyCells.first.size(); ++run) {
    skyFirst.push_back(6 * skyCells.first[run]);
    skyCount.push_back(6 * skyCells.count[run]);
  }
}

void Renderer::State::SkyPass(const Frame& frame, const FrameConstants& constants) {
  const bool grid = SkyOnGrid();
  if (grid && skyFirst.empty()) return;
  // Rows the ground fills would fail the sky's depth test pixel by pixel: the scissor skips them.
  const int covered = SkyRowsCovered(frame, constants);
  if (covered >= viewportHeight) return;
  if (covered > 0) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, covered, viewportWidth, viewportHeight - covered);
  }
  // Drawn last at the far plane: only pixels no geometry covered pass the depth test, so the
  // sky is shaded where it shows and nowhere else.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);  // the full-screen triangle turns the other way
  glDepthMask(GL_FALSE);
  const Program& sky = grid ? programs[Shading::SkyGrid] : programs[Shading::Sky];
  sky.Use();
  sky.Set("inverseViewProjection", glm::inverse(constants.viewProjection));
  sky.Set("cameraPosition", frame.camera.position);
  sky.Set("skyTop", frame.sky.top);
  sky.Set("skyHorizon", frame.sky.horizon);
  sky.Set("fogColour", frame.fog.colour);
  sky.Set("horizonFog", HorizonFog(frame));
  sky.Set("toLight", constants.toLight);
  sky.Set("lightColour", constants.lightColour);
  glBindVertexArray(emptyVertexArray.Get());
  if (grid) {
    gl::MultiDrawArrays(GL_TRIANGLES, skyFirst.data(), skyCount.data(),
                        static_cast<GLsizei>(skyFirst.size()));
    counters.triangles += 2 * skyCells.Cells();
  } else {
    glDrawArrays(GL_TRIANGLES, 0, 3);
    counters.triangles += 1;
  }
  glEnable(GL_CULL_FACE);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  ++counters.drawCalls;
}

const Program& Renderer::State::LitProgram(bool shadowed) {
  if (shadowed) return programs[Shading::LitShadowed];
  if (SettingsFor(quality).perPixelLighting && programs[Shading::LitPerPixel])
    return programs[Shading::LitPerPixel];
  return programs[Shading::LitPerVertex];
}

// Lit per vertex, small items take their fog per vertex too (instance_batch.h).
bool Renderer::State::FogsPerVertex(bool shadowed) {
  return &LitProgram(shadowed) == &programs[Shading::LitPerVertex] && programs[Shading::LitPerVertexFogged];
}

void Renderer::State::LitPass(const Frame& frame, const FrameConstants& constants,
                              const ShadowFit* shadowFit) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  if (FogsPerVertex(shadowFit != nullptr)) {
    // First: these are most of the items, and the large ones after them fail the depth test
    // where these stand in front.
    const Program& fogged = programs[Shading::LitPerVertexFogged];
    fogged.Use();
    fogged.Set("viewProjection", constants.viewProjection);
    fogged.Set("cameraPosition", frame.camera.position);
    fogged.Set("toLight", constants.toLight);
    fogged.Set("lightColour", constants.lightColour);
    fogged.Set("ambient", frame.ambient);
    fogged.Set("fogColour", frame.fog.colour);
    fogged.Set("fogK", FogK(frame.fog.density));
    DrawMeshes(false, FogStep::PerVertex);
  }
  const Program& lit = LitProgram(shadowFit != nullptr);
  lit.Use();
  lit.Set("viewProjection", constants.viewProjection);
  lit.Set("cameraPosition", frame.camera.position);
  lit.Set("toLight", constants.toLight);
  lit.Set("lightColour", constants.lightColour);
  lit.Set("specular", frame.light.specular);
  lit.Set("ambient", frame.ambient);
  lit.Set("fogColour", frame.fog.colour);
  lit.Set("fogK", FogK(frame.fog.density));
  if (shadowFit) {
    lit.Set("lightViewProjection", shadowFit->lightViewProjection);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadow.DepthTexture());
    lit.Set("shadowMap", 0);
    lit.Set("shadowFadeStart", shadowFit->fadeStart);
    lit.Set("shadowFadeEnd", shadowFit->fadeEnd);
  }
  DrawMeshes(false, FogStep::PerPixel);
}

void Renderer::State::BlobPass(const Frame& frame, const FrameConstants& constants) {
  if (batch.blobs.count == 0 || !programs[Shading::Blob]) return;
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -4.0f);
  programs[Shading::Blob].Use();
  programs[Shading::Blob].Set("viewProjection", constants.viewProjection);
  programs[Shading::Blob].Set("cameraPosition", frame.camera.position);
  programs[Shading::Blob].Set("fogK", FogK(frame.fog.density));
  counters.triangles += meshes->Draw(MeshId::Plane, batch.blobs.first, batch.blobs.count);
  ++counters.drawCalls;
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

// The framebuffer the 3D passes draw into: the window's own when the frame is neither scaled nor
// smoothed (saves a full-screen copy), else the scene target.
GLuint Renderer::State::BindSceneTarget(const QualitySettings& settings) {
  const int width = std::max(1, static_cast<int>(static_cast<float>(windowWidth) * settings.renderScale));
  const int height = std::max(1, static_cast<int>(static_cast<float>(windowHeight) * settings.renderScale));
  const bool direct = !settings.smoothEdges && width == windowWidth && height == windowHeight;
  GLuint framebuffer = 0;
  if (!direct && !sceneTargetFailed) {
    if (scene.Ensure(width, height)) {
      framebuffer = scene.Framebuffer();
    } else {
      sceneTargetFailed = true;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  viewportWidth = framebuffer ? width : windowWidth;
  viewportHeight = framebuffer ? height : windowHeight;
  glViewport(0, 0, viewportWidth, viewportHeight);
  return framebuffer;
}

void Renderer::State::DrawScene(const Frame& frame, const FrameConstants& constants,
                                const ShadowFit* shadowFit) {
  glDepthMask(GL_TRUE);
  if (SkyOnGrid()) {
    PlanSky(frame, constants);
    glClearColor(skyCells.below.r, skyCells.below.g, skyCells.below.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  LitPass(frame, constants, shadowFit);
  // Blobs blend over the lit ground and are hidden by the casters standing on them.
  BlobPass(frame, constants);
  SkyPass(frame, constants);
}

// ---- the frame ----

void Renderer::Render(const Frame& fullFrame, int width, int height) {
  const auto started = std::chrono::steady_clock::now();
  State& s = *state;
  // The passes read the camera and the fog from `frame`, the items from `fullFrame`.
  const QualitySettings& settings = SettingsFor(s.quality);
  const Frame limited = WithinDrawDistance(fullFrame, settings.drawDistance);
  const Frame& frame = limited;
  s.counters = {};
  s.trianglesSinceFlush = 0;
  s.keptInTarget = false;  // the target is drawn over
  s.windowWidth = std::max(width, 1);
  s.windowHeight = std::max(height, 1);
  s.gpuTimer.Begin();
  const float aspect = static_cast<float>(s.windowWidth) / static_cast<float>(s.windowHeight);
  const glm::vec3 toLight = -glm::normalize(frame.light.direction);
  const FrameConstants constants{ProjectionMatrix(frame.camera, aspect) * ViewMatrix(frame.camera), toLight,
                                 frame.light.colour * frame.light.intensity};

  // Where the shadow map lies decides which off-screen casters still matter.
  ShadowFit fit;
  BatchView view{Frustum::FromMatrix(constants.viewProjection), frame.camera.position,
                 frame.camera.rotation * glm::vec3(0, 0, 1)};
  view.shadowMap = s.WantsShadowMap();
  if (view.shadowMap) {
    fit = FitShadow(frame.camera, frame.light.direction, settings.shadowDistance, s.shadow.Size());
    view.light = Frustum::FromMatrix(fit.lightViewProjection);
  }
  view.blobs = settings.blobShadows;
  if (s.FogsPerVertex(view.shadowMap)) {
    view.vertexFogEdge =
        VertexFogEdge(frame.fog.density,
                      settings.vertexFogEverywhere ? kVertexFogEverywhereTolerance : kVertexFogTolerance);
  }
  view.groundHeight = frame.groundHeight;
  view.coarseBelowPixels = settings.coarseMeshBelowPixels;
  view.skipBelowPixels = settings.skipBelowPixels;
  view.pixelsPerUnit =
      0.5f * static_cast<float>(s.windowHeight) / std::tan(glm::radians(frame.camera.fovYDegrees) * 0.5f);
  std::span<const DrawItem> items = fullFrame.items;
  std::span<const DrawItem> blobCasters;
  if (settings.trimHiddenSurfaces) {
    TrimHidden(fullFrame.items, {frame.camera.position, frame.camera.farPlane, view.camera}, s.trimmed);
    items = s.trimmed;
    blobCasters = fullFrame.items;  // the trimmed parts' blobs may still show
  }
  // Instances next: every pass below reads the same buffer.
  s.batch.Build(items, view, blobCasters);
  s.Upload();
  s.counters.culled = s.batch.culled;
  s.counters.instances = static_cast<int>(items.size()) - s.batch.culled;

  // Left-handed world, meshes wound outward: their outside turns clockwise on screen.
  glFrontFace(GL_CW);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);

  // The shadow map must be complete before the lit pass samples it.
  if (view.shadowMap) s.ShadowPass(fit);

  const GLuint target = s.BindSceneTarget(settings);
  s.drawnInTarget = target != 0;
  s.DrawScene(frame, constants, view.shadowMap ? &fit : nullptr);
  if (target) {
    ++s.counters.targetCopies;
    s.counters.drawCalls += s.scene.Present(s.windowWidth, s.windowHeight, settings.smoothEdges);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, s.windowWidth, s.windowHeight);
  glBindVertexArray(0);

  s.gpuTimer.End();
  s.counters.gpuMs = s.gpuTimer.LastMs();
  s.counters.cpuMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

void Renderer::KeepPicture() {
  State& s = *state;
  // A frame drawn through the scene target is copied back into it, as shown (its edges smoothed):
  // the target is not drawn into again until the next Render, so no texture of its own is needed.
  if (s.drawnInTarget && s.scene.TakeWindow(s.windowWidth, s.windowHeight)) {
    s.keptInTarget = true;
    return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!s.keptPicture.Take(s.windowWidth, s.windowHeight)) s.keptPicture.Release();
}

void Renderer::ReleaseKeptPicture() {
  state->keptInTarget = false;
  state->keptPicture.Release();
}

bool Renderer::ShowKept(int width, int height) {
  State& s = *state;
  s.counters = {};
  if (s.keptInTarget && width == s.windowWidth && height == s.windowHeight) {
    s.scene.ShowCopy();
  } else if (!s.keptPicture.Show(width, height)) {
    return false;
  }
  ++s.counters.targetCopies;
  ++s.counters.drawCalls;
  s.windowWidth = width;
  s.windowHeight = height;
  return true;
}

int Renderer::RenderPicture(const Frame& frame, int width, int height, int windowWidth, int windowHeight,
                            int id) {
  State& s = *state;
  const int w = std::clamp(width, 1, std::max(windowWidth, 1));
  const int h = std::clamp(height, 1, std::max(windowHeight, 1));
  Render(frame, w, h);
  if (id <= 0 || !s.pictures.contains(id)) id = s.nextPicture++;
  Texture& texture = s.pictures[id];
  texture = MakeTexture();
  if (!texture) {
    log::Error("RENDER", "no texture for a picture of ", w, "x", h);
    s.pictures.erase(id);
    return 0;
  }
  // Read back and uploaded rather than copied on the GPU: a software rasteriser builds its blit
  // program on the first copy, which costs more than a few small pictures' bytes.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  s.pictureBytes.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, s.pictureBytes.data());
  glBindTexture(GL_TEXTURE_2D, texture.Get());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, s.pictureBytes.data());
  // Shown scaled to a widget's rect: filtered, so a smaller one does not shimmer.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  // The overlay that may follow without a Render (a covered frame) fills the window, not the picture.
  s.windowWidth = std::max(windowWidth, 1);
  s.windowHeight = std::max(windowHeight, 1);
  return id;
}

std::uint32_t Renderer::PictureTexture(int id) const {
  const auto found = state->pictures.find(id);
  return found == state->pictures.end() ? 0 : found->second.Get();
}

void Renderer::ReleasePicture(int id) { state->pictures.erase(id); }

void Renderer::BeginOverlay() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, state->windowWidth, state->windowHeight);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void Renderer::EndOverlay() {
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace engine::render
