// Debug text over the frame: a small translucent panel of lines (the F3 frame counters, a tool's
// figures) that takes no input and no focus.
//
// Call it while a UI frame is open: from the function given to RenderSystem::SetOverlay, or from
// the one given to DrawOverlayFrame (widget_layer.h). Elsewhere it is a programmer error.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace engine::render {

struct DebugPanelPlace {
  float left = 8;         // pixels from the window's left edge
  float top = 8;          // pixels from the top edge, plus ...
  float topOfHeight = 0;  // ... this fraction of the window's height (follows a HUD that scales)
  float backgroundAlpha = 0.55f;
};

// One line for a panel, printf-style.
__attribute__((format(printf, 1, 2))) std::string DebugLine(const char* format, ...);

// `name` identifies the panel from frame to frame; two panels need two names.
void DebugPanel(std::string_view name, const DebugPanelPlace& place, std::span<const std::string> lines);

}  // namespace engine::render
