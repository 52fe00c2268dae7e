/*
 * Formats printf-style text into strings and draws such lines in a self-sizing ImGui window.
 */
#include "engine/render/debug_overlay.h"

#include <imgui.h>

#include <algorithm>
#include <cassert>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace engine::render {

std::string DebugLine(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  // The measuring pass uses up the list it reads, so it gets a copy and the second pass the
  // original.
  va_list measuring;
  va_copy(measuring, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, measuring);
  va_end(measuring);
  // A failed measurement is negative and gives an empty line.
  std::string text(static_cast<std::size_t>(std::max(length, 0)), '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, arguments);
  va_end(arguments);
  return text;
}

void DebugPanel(std::string_view name, const DebugPanelPlace& place, std::span<const std::string> lines) {
  assert(ImGui::GetCurrentContext() && "DebugPanel: no UI frame is open (call it from an overlay function)");
  if (!ImGui::GetCurrentContext()) return;
  // With top 8, topOfHeight 0.1 and a window 720 high, y is 8 + 72 = 80.
  ImGui::SetNextWindowPos(ImVec2(place.left, place.top + ImGui::GetIO().DisplaySize.y * place.topOfHeight));
  ImGui::SetNextWindowBgAlpha(place.backgroundAlpha);
  constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                      ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoFocusOnAppearing |
                                      ImGuiWindowFlags_NoNav;
  const std::string title(name);
  ImGui::Begin(title.c_str(), nullptr, kFlags);
  // Unformatted, so a '%' in a line is drawn as it stands.
  for (const std::string& line : lines) ImGui::TextUnformatted(line.c_str(), line.c_str() + line.size());
  ImGui::End();
}

}  // namespace engine::render
