// scenes/kit/widgets: the widget builders of every screen, on the 1920x1080 reference canvas the
// Canvas scales to the window.
#pragma once

#include <string>

#include "engine/core/world.h"
#include "engine/ui/ui.h"

namespace scenes::kit {

namespace colours {
inline constexpr engine::UiColor kWhite{1, 1, 1, 1};
inline constexpr engine::UiColor kGold{1, 0.85f, 0.3f, 1};
inline constexpr engine::UiColor kFrame{0.05f, 0.07f, 0.1f, 0.55f};   // see-through backing
inline constexpr engine::UiColor kShade{0.02f, 0.03f, 0.06f, 0.8f};   // dims the play behind
inline constexpr engine::UiColor kCard{0.06f, 0.08f, 0.13f, 1};       // what a shade holds up, opaque
inline constexpr engine::UiColor kButton{0.2f, 0.45f, 0.8f, 1};       // plain text buttons
inline constexpr engine::UiColor kAlarm{1, 0.3f, 0.25f, 1};           // failure text
inline constexpr engine::UiColor kGo{0.2f, 0.65f, 0.3f, 1};           // buttons that go on: play, next
inline constexpr engine::UiColor kMenuButton{0.16f, 0.36f, 0.7f, 1};  // buttons that go back or aside
}  // namespace colours

// A child of `parent` laid out by `rect`.
engine::Object& Widget(engine::World& world, const char* name, engine::Object& parent,
                       const engine::UiRect& rect);

engine::TextLabel& AddText(engine::World& world, const char* name, engine::Object& parent,
                           const engine::UiRect& rect, std::string text, float size,
                           engine::UiColor colour = colours::kWhite);

// A rounded panel; it lets pointer presses through unless the caller says otherwise.
engine::Object& AddPanel(engine::World& world, const char* name, engine::Object& parent,
                         const engine::UiRect& rect, engine::UiColor colour, float corner = 14);

// A button in `colour` with lighter hover and darker pressed looks, and a centred caption.
engine::Button& AddButton(engine::World& world, const char* name, engine::Object& parent,
                          const engine::UiRect& rect, engine::UiColor colour, const std::string& caption,
                          float captionSize = 48, float corner = 30);
// A plain blue text button.
engine::Button& AddTextButton(engine::World& world, const char* name, engine::Object& parent,
                              const engine::UiRect& rect, const std::string& caption);

}  // namespace scenes::kit
