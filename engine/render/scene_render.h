// engine/render/scene_render: what scene objects carry to be drawn, and the system that draws them.
//
// Contract
// - A MeshRenderer draws one unit mesh (render.h, MeshId) with its object's world matrix
//   (position, rotation, scale): a box of scale (2, 3, 1) is 2 x 3 x 1 units. Only active-and-enabled
//   renderers on objects active in the hierarchy are drawn.
// - The frame is seen through the active-and-enabled SceneCamera that started last (there is one
//   in a normal scene); without one nothing 3D is drawn, only the sky and the widgets. A camera
//   "starts" each time it becomes active and enabled.
// - An Environment component (at most one active; else the one enabled last) gives light, ambient,
//   fog and sky; without one the defaults of render.h apply.
// - RenderSystem (render_system.h) runs in the render stage of the frame (after the scene change),
//   draws the 3D frame, then the widget canvas over it, then presents. It exists only in windowed
//   runs; headless runs have none, and the components then cost nothing but their memory.
// - A PictureCamera draws part of the scene into a named picture that widgets show: a Panel whose
//   `image` names it paints it over its rect. It draws its `subject` and every MeshRenderer under
//   it, active or not (a subject kept inactive shows nowhere else), through its own object's world
//   position and rotation, in the scene's light, over a sky of its `background`, without fog. It
//   draws in the first render stage after each Redraw() (the first one included: until then there
//   is no picture); never otherwise, so a picture costs nothing frame by frame. The picture stays
//   (shown by its panels) while the camera is disabled, and goes with it.
// - The components join the world's SceneRenderRegistry (the RenderSystem) in OnEnable and leave it
//   in OnDisable, which also runs before destruction, so the registry never holds one that is gone;
//   a PictureCamera leaves it in OnDestroy, its picture outliving a disable.
//   Their hooks are inline here, so code that only builds scenes needs no renderer library.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/render/render.h"

namespace engine {

class MeshRenderer;
class SceneCamera;
class Environment;
class PictureCamera;
class RenderSystem;

// Where the drawable components announce themselves (see the contract above).
class SceneRenderRegistry {
 public:
  virtual void Join(MeshRenderer& renderer) = 0;
  virtual void Leave(MeshRenderer& renderer) = 0;
  virtual void Join(SceneCamera& camera) = 0;
  virtual void Leave(SceneCamera& camera) = 0;
  virtual void Join(Environment& environment) = 0;
  virtual void Leave(Environment& environment) = 0;
  virtual void Join(PictureCamera& camera) = 0;
  virtual void Leave(PictureCamera& camera) = 0;

 protected:
  ~SceneRenderRegistry() = default;
};

namespace scene_render_detail {

// A registry's index of a component; a copied component (Instantiate) starts unregistered.
struct Slot {
  int index = -1;
  Slot() = default;
  Slot(const Slot&) {}
  Slot& operator=(const Slot&) { return *this; }
};

template <class T>
void Join(T& component) {
  if (auto* registry = component.GetWorld().GetServices().sceneRender) registry->Join(component);
}
template <class T>
void Leave(T& component) {
  if (auto* registry = component.GetWorld().GetServices().sceneRender) registry->Leave(component);
}

}  // namespace scene_render_detail

class MeshRenderer final : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(render::MeshId m, glm::vec3 c) : mesh(m), colour(c, 1) {}
  render::MeshId mesh = render::MeshId::Box;
  glm::vec4 colour{1};
  bool castsShadow = true;
  // Where shadows are blobs: false keeps a caster's blob away, for a part whose foot stands in a
  // larger part that casts the blob of both (a building's pillar). The shadow map ignores it.
  bool contactShadow = true;

 protected:
  void OnEnable() override { scene_render_detail::Join(*this); }
  void OnDisable() override { scene_render_detail::Leave(*this); }

 private:
  friend class RenderSystem;
  scene_render_detail::Slot slot;
};

class SceneCamera final : public Component {
 public:
  float fovYDegrees = 55;
  float nearPlane = 0.3f;
  float farPlane = 600;

 protected:
  void OnEnable() override { scene_render_detail::Join(*this); }
  void OnDisable() override { scene_render_detail::Leave(*this); }
};

class Environment final : public Component {
 public:
  render::DirectionalLight light;
  glm::vec3 ambient{0.42f, 0.46f, 0.52f};
  render::Fog fog;
  render::Sky sky;
  float groundHeight = 0;

 protected:
  void OnEnable() override { scene_render_detail::Join(*this); }
  void OnDisable() override { scene_render_detail::Leave(*this); }
};

class PictureCamera final : public Component {
 public:
  std::string picture;  // the name Panels show it by
  Ref<Object> subject;
  float fovYDegrees = 30;
  float nearPlane = 0.3f;
  float farPlane = 200;
  int width = 256;  // pixels
  int height = 256;
  render::Sky background;

  // Draws the picture at the next render stage (the subject is ready, or changed).
  void Redraw() { ++version; }
  int Version() const { return version; }

 protected:
  void OnEnable() override { scene_render_detail::Join(*this); }
  void OnDestroy() override { scene_render_detail::Leave(*this); }

 private:
  int version = 0;  // the render stage draws while it differs from the one it drew
};

}  // namespace engine
