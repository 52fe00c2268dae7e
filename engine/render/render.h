// engine/render: the OpenGL 3.3 core renderer. It draws a plain frame description and knows no scene.
//
// Contract
// - World space is left-handed: +X right, +Y up, +Z forward. An object's forward axis is its local
//   +Z; the camera looks along its local +Z with its local +Y up, so a point at +X of the camera's
//   position appears on the right of the screen when it looks along +Z (see ViewMatrix).
// - Meshes are built once per Renderer and named by MeshId. Each is unit sized and centred on its
//   origin (see MeshId); a DrawItem's model matrix places, turns and scales it. Model matrices are
//   translation * rotation * scale (no shear): normals are transformed with that assumption.
// - Render draws the opaque lit items (Lambert + ambient, a little specular at High, then fog),
//   the quality's shadows and the sky gradient behind them, and leaves the result in the
//   window's back buffer with that framebuffer bound. Items outside the view are skipped, and so
//   are those beyond the quality's draw distance or too small to see (QualitySettings). Items are grouped
//   by mesh and drawn instanced, one draw call per mesh in use, so the cost grows with pixels and instances,
//   not with draw calls. Where the quality trims hidden surfaces, boxes and ground planes whose faces lie
//   partly inside other boxes or under other planes are drawn as the pieces that can show. A frame of many
//   triangles is handed to the driver in parts, a draw call or two more per part. Lit per vertex, items whose
//   triangles are short take their fog per vertex too, within 2 % of the exact fog (at Low every item does);
//   the rest, and every item at High, per pixel.
// - Between BeginOverlay and EndOverlay the caller draws 2D on top (the widget layer); nothing the
//   renderer set up for 3D (depth test, culling) is in effect there.
// - SetQuality applies at once: render targets of the new quality are made at the next Render.
//   Window size changes are picked up the same way, from Render's width and height.
// - Failures (a shader the driver rejects, an incomplete framebuffer) are logged under "RENDER"
//   and the renderer falls back to fewer effects; nothing here aborts on a driver problem.
// - Every call needs the GL context that was current at Create, on the thread that created it.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

namespace engine::render {

// Unit meshes, centred on the origin:
//   Box       1 x 1 x 1 (flat normals)
//   Sphere    diameter 1
//   Cylinder  diameter 1, height 1 along Y, flat caps
//   Capsule   diameter 1, height 2 along Y (hemispheres of radius 0.5 at y = +-0.5)
//   Cone      base diameter 1 at y = -0.5, apex at y = +0.5
//   Plane     1 x 1 in XZ at y = 0, one-sided, facing +Y
enum class MeshId : std::uint8_t { Box, Sphere, Cylinder, Capsule, Cone, Plane };
inline constexpr int kMeshCount = 6;

// The engine's quality levels, lowest first: Low is level 0, Medium 1, High 2.
enum class Quality : std::uint8_t { Low, Medium, High };
inline constexpr int kQualityCount = 3;

struct QualitySettings {
  float renderScale = 1;  // of the window's pixels; below 1 the frame is upscaled when shown
  // The frame is drawn into an off-screen target and shown through a filter that smooths its
  // edges (a few taps along each edge it finds): most of what multisampling gives, for one
  // full-screen pass rather than a rasteriser working on every sample.
  bool smoothEdges = false;
  bool shadowMap = false;         // the directional light casts shadows
  int shadowMapSize = 0;          // texels along a side
  float shadowDistance = 0;       // world units around the camera that the shadow map covers
  bool blobShadows = false;       // a soft dark disc on the ground under each caster
  bool perPixelLighting = false;  // else per vertex (no highlight): far less work per pixel
  // Round meshes whose bounding radius covers fewer window pixels than this are drawn with fewer
  // triangles (a silhouette within a pixel or two of the full one); 0: always full.
  float coarseMeshBelowPixels = 0;
  // Items whose bounding radius covers fewer window pixels than this are not drawn at all (specks
  // far off cost a draw's vertex work for a pixel or two); 0: every item in view is drawn.
  float skipBelowPixels = 0;
  // Lit per vertex, items take their fog per vertex unless their triangles are so long that it
  // would stray by more than 10 % of the exact fog (else only those within 2 %): the large ground
  // planes and roads keep their colour near the eye. The sky is coloured per vertex: a pixel then
  // only writes its interpolated colour. Under the horizon, where that sky is one colour, the
  // frame is cleared to it instead of drawing it.
  bool vertexFogEverywhere = false;
  // World units beyond which nothing is drawn; the fog thickens to hide that edge. 0: the
  // camera's far plane.
  float drawDistance = 0;
  // Parts of boxes and planes that lie inside an opaque box or under a plane just above them are
  // left out, and so are items hidden whole behind the largest boxes in view (a rasteriser pays for
  // hidden pixels too); the picture stays the same. Only for a quality without a shadow map: the
  // shadow pass would miss the casters left out.
  bool trimHiddenSurfaces = false;
};

const QualitySettings& SettingsFor(Quality quality);

struct Camera {
  glm::vec3 position{0, 0, 0};
  glm::quat rotation{1, 0, 0, 0};  // identity looks along +Z
  float fovYDegrees = 60;          // vertical field of view
  float nearPlane = 0.1f;
  float farPlane = 500;
};

// The rotation whose +Z is `forward` and whose +Y is as close to `up` as possible.
// `forward` must not be zero nor parallel to `up`.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = {0, 1, 0});
// A camera at `position` looking at `target`.
Camera LookAt(glm::vec3 position, glm::vec3 target, float fovYDegrees = 60);

// World to camera: the camera's +X, +Y, +Z become view +X (right), +Y (up), +Z (into the screen).
glm::mat4 ViewMatrix(const Camera& camera);
// Camera to GL clip space; `aspect` is width / height.
glm::mat4 ProjectionMatrix(const Camera& camera, float aspect);
// Where a world point lands in a viewport: x, y in pixels from the top left, z the distance in
// front of the camera (negative: behind it, x and y then mean nothing).
glm::vec3 WorldToViewport(const Camera& camera, glm::vec3 world, glm::vec2 viewportSize);

struct DirectionalLight {
  glm::vec3 direction{0.35f, -1.0f, 0.45f};  // the way the light travels (need not be unit length)
  glm::vec3 colour{1.0f, 0.96f, 0.88f};
  float intensity = 0.8f;
  float specular = 0.15f;  // strength of the highlight; 0 turns it off
};

struct Fog {
  glm::vec3 colour{0.74f, 0.83f, 0.92f};
  float density = 0.008f;  // exponential-squared fog per world unit; 0: no fog
};

struct Sky {
  glm::vec3 top{0.32f, 0.55f, 0.88f};
  glm::vec3 horizon{0.74f, 0.83f, 0.92f};
};

struct DrawItem {
  glm::mat4 model{1};
  glm::vec4 colour{1};  // RGB 0..1; alpha is reserved (items are opaque)
  MeshId mesh = MeshId::Box;
  bool castsShadow = true;
};

// One frame to draw. Keep one around and refill `items` each frame to reuse its memory.
struct Frame {
  Camera camera;
  DirectionalLight light;
  glm::vec3 ambient{0.42f, 0.46f, 0.52f};
  Fog fog;
  Sky sky;
  float groundHeight = 0;  // where blob shadows lie
  std::vector<DrawItem> items;
};

// What the last Render did. Lifetime: overwritten by each Render.
struct Counters {
  int drawCalls = 0;
  std::int64_t triangles = 0;
  int instances = 0;     // items drawn
  int culled = 0;        // items outside the view (and the shadow map) or too small to see, not drawn
  int targetCopies = 0;  // full-screen passes that copied an off-screen target into the window
  double cpuMs = 0;      // time spent inside Render on the calling thread
  double gpuMs = -1;     // GPU time of an earlier frame (results arrive late); negative while unknown
};

class Renderer {
 public:
  // Needs a current OpenGL 3.3 core context; nullptr (logged) when the driver cannot run the
  // basic shaders.
  static std::unique_ptr<Renderer> Create(Quality quality = Quality::Medium);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void SetQuality(Quality quality);
  Quality CurrentQuality() const;

  // Draws `frame` into the window's back buffer of `width` x `height` pixels.
  void Render(const Frame& frame, int width, int height);

  // A copy of the picture the last Render left in the window, to show again while the same frame
  // lies under a full-screen shade: KeepPicture copies it (call it before anything is drawn over
  // it), ShowKept draws the copy into the window in place of a Render and is false (drawing
  // nothing) when no copy of that size is kept. A frame drawn through an off-screen target is kept
  // there rather than copied, until the next Render or RenderPicture draws over it. A quality
  // change drops the copy, and so does ReleaseKeptPicture (when the shade goes).
  void KeepPicture();
  bool ShowKept(int width, int height);
  void ReleaseKeptPicture();

  // Pictures for the widget layer (a portrait on a card): RenderPicture draws `frame` at `width` x
  // `height` (held within the window's `windowWidth` x `windowHeight`) and keeps the result as the
  // picture `id`, a new one when `id` is 0 or unknown; it returns the id, 0 (logged) when no
  // texture could be made. PictureTexture is its GL texture name (rows bottom up, as GL reads
  // them), 0 for none. The window's back buffer is left undefined: draw pictures before the
  // frame's own Render. The counters then tell of the picture, until that Render.
  int RenderPicture(const Frame& frame, int width, int height, int windowWidth, int windowHeight, int id = 0);
  std::uint32_t PictureTexture(int id) const;
  void ReleasePicture(int id);

  void BeginOverlay();
  void EndOverlay();

  const Counters& LastCounters() const;

 private:
  struct State;
  explicit Renderer(std::unique_ptr<State> state);
  std::unique_ptr<State> state;
};

}  // namespace engine::render
