// engine/sdk/detail/overlay_widgets: the SDKs' own screens (ads, the consent form) built from the
// engine's widgets, on canvases of their own that are kept across scenes and drawn over the game's.
//
// Units: reference pixels of a 960x540 canvas (kOverlayReference); the canvas scales like the
// game's (CanvasScale::Expand).
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>

#include "engine/core/world.h"
#include "engine/ui/ui.h"

namespace engine::sdk::detail {

inline constexpr glm::vec2 kOverlayReference{960, 540};
// Above every canvas of the game; the ads cover the consent form.
inline constexpr int kConsentSortOrder = 1'000'000;
inline constexpr int kAdsSortOrder = 1'000'001;

// A root object with its canvas, kept across scene changes.
Object& MakeOverlayCanvas(World& world, std::string name, int sortOrder);
// A child with a UiRect; the rest is added by the callers.
Object& AddRect(World& world, Object& parent, std::string name, const UiRect& rect);
Panel& AddPanel(World& world, Object& parent, std::string name, const UiRect& rect, UiColor color,
                float cornerRadius = 0);
TextLabel& AddText(World& world, Object& parent, std::string name, const UiRect& rect, std::string text,
                   float fontSize, UiColor color = {1, 1, 1, 1}, bool bold = false);
// A button with a centred caption; `onClick` runs on each click.
Button& AddButton(World& world, Object& parent, std::string name, const UiRect& rect, std::string caption,
                  UiColor face, UiColor text, std::function<void()> onClick, float fontSize = 20);
// Deactivates at once and destroys at the end of the frame; nothing when the object is gone.
void Remove(World& world, Ref<Object>& object);
// A bright colour from a number, for generated creatives.
UiColor HueColor(std::uint32_t seed, float saturation = 0.65f, float value = 0.85f);
// Sets the text only when it differs (the draw list reads it each frame).
void SetText(TextLabel* label, std::string_view text);

}  // namespace engine::sdk::detail
