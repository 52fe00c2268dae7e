// The widget layer on a window, as the front end and the tools hold it: Dear ImGui with its SDL2
// and OpenGL3 backends and the UI font (engine/render/detail/imgui_layer.h keeps the plumbing).
//
// - A RenderSystem draws the game's widgets through it (RenderOutput::layer); a program that draws
//   its own frames without a world uses DrawOverlayFrame.
// - Needs the window's GL context current to open; the window must outlive the layer.
// - One layer at a time (ImGui has one current context); main thread only.
#pragma once

#include <functional>
#include <memory>

namespace engine::platform {
class Window;
}

namespace engine::render {

class Renderer;
namespace detail {
class ImGuiLayer;
}

struct WidgetLayerDeleter {
  void operator()(detail::ImGuiLayer* layer) const noexcept;
};
using WidgetLayer = std::unique_ptr<detail::ImGuiLayer, WidgetLayerDeleter>;

// Empty (logged) when a backend cannot start: the frame is then drawn without widgets.
WidgetLayer OpenWidgetLayer(platform::Window& window);

// One UI frame over what `renderer` drew last: `draw` makes its ImGui calls (a DebugPanel, say)
// between the layer's NewFrame and Render, inside the renderer's overlay pass.
void DrawOverlayFrame(detail::ImGuiLayer& layer, Renderer& renderer, const std::function<void()>& draw);

}  // namespace engine::render
