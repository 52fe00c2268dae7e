// Dear ImGui on the game's window: the SDL2 and OpenGL3 backends, and the UI font.
//
// The plumbing only; what is drawn is the widget layer's business. The OpenGL3 backend makes the
// font texture; the frame itself is drawn by ImGuiRenderer (cheaper on a software rasteriser).
// Per frame:
//   layer.NewFrame();  ... ImGui:: calls ...;  renderer.BeginOverlay(); layer.Render();
//   renderer.EndOverlay();
// The font is DejaVu Sans at a size that follows the window height (FontSizeFor), rebuilt when the
// height changes; without the font file ImGui's own font is used and a warning logged.
// One layer at a time (ImGui has one current context); main thread only.
#pragma once

#include <memory>

#include "engine/platform/window.h"

namespace engine::render::detail {

class ImGuiRenderer;

// The UI font's pixel size for a window `height` pixels tall: 20 at 720, never below 12.
float FontSizeFor(int height);

class ImGuiLayer {
 public:
  // Needs `window`'s GL context current; nullptr (logged) when a backend cannot start.
  // `window` must outlive the layer, which feeds itself from the window's native events.
  static std::unique_ptr<ImGuiLayer> Create(platform::Window& window);
  ~ImGuiLayer();
  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  // Starts the UI frame: backends first (OpenGL3, then SDL2), then ImGui::NewFrame.
  void NewFrame();
  // Ends the UI frame and draws it into the bound framebuffer.
  void Render();

  // The UI wants the pointer or the keyboard this frame: the game should not also use it.
  bool WantsMouse() const;
  bool WantsKeyboard() const;
  float FontSize() const { return fontSize; }

 private:
  ImGuiLayer(platform::Window& window, std::unique_ptr<ImGuiRenderer> drawer);
  void LoadFont(int height);
  void ReleaseFontSources();

  platform::Window& window;
  std::unique_ptr<ImGuiRenderer> drawer;  // draws the UI frame (see imgui_renderer.h)
  float fontSize = 0;
  bool deviceObjectsMade = false;
};

}  // namespace engine::render::detail
