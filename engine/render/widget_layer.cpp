/*
 * Creates, deletes and drives the ImGui layer where its full type is included, so holders need
 * only the header's forward declaration.
 */
#include "engine/render/widget_layer.h"

#include "engine/render/detail/imgui_layer.h"
#include "engine/render/render.h"

namespace engine::render {

void WidgetLayerDeleter::operator()(detail::ImGuiLayer* layer) const noexcept { delete layer; }

WidgetLayer OpenWidgetLayer(platform::Window& window) {
  return WidgetLayer(detail::ImGuiLayer::Create(window).release());
}

void DrawOverlayFrame(detail::ImGuiLayer& layer, Renderer& renderer, const std::function<void()>& draw) {
  layer.NewFrame();
  // An empty `draw` still gets a complete, empty frame.
  if (draw) draw();
  renderer.BeginOverlay();
  layer.Render();
  renderer.EndOverlay();
}

}  // namespace engine::render
