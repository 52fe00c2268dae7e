// Paints the widget canvas (engine/ui's draw list, window pixels) into a Dear ImGui draw list.
//
// - Commands are painted in list order: later ones cover earlier ones.
// - Panels: filled rounded rectangles in their colour; a panel whose image names a picture the
//   lookup knows (SetPictures) paints that picture over its rect instead, its corners rounded the
//   same, at the colour's opacity (the colour stands in for a name it does not know). Fill bars: the filled
//   part from their origin side and the empty part beside it.
// - Buttons: the face in its state's colour over a darker lip along the bottom edge (opaque faces
//   only); pressed, the face sinks onto the lip, and what lies inside the button (its label, icons)
//   sinks with it. Disabled faces and their contents are drawn greyed out.
// - Text: DejaVu Sans (bold: DejaVu Sans Bold) at the command's pixel size, from WidgetFonts
//   prepared for these commands; wrapped at word breaks to the rect's width, each line aligned on
//   its own, the block aligned vertically; glyphs on whole pixels.
// - The joystick: the pad disc with a ring, and the knob disc at its centre point.
// - `pointsPerPixel` turns window pixels into ImGui's coordinates (1 unless the screen is high-DPI).
#pragma once

#include <imgui.h>

#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/render/detail/widget_fonts.h"
#include "engine/ui/ui.h"

namespace engine::render::detail {

// Where a button's parts go, in window pixels. The lip is drawn only where it can show: the band
// from the end of the face's straight sides down to the button's bottom, its bottom corners rounded.
struct ButtonShape {
  ScreenRect face;
  ScreenRect lip;
  bool showLip = false;
  float rounding = 0;          // of the face's corners and the lip's bottom ones
  glm::vec2 contentOffset{0};  // applies to what is drawn inside the button
};
ButtonShape ShapeButton(const ScreenRect& rect, WidgetState state, float alpha, float cornerRadius);

// The colour with most of its saturation and some of its opacity gone.
UiColor GreyedOut(UiColor colour);

// A fill bar over `rect` split into its filled part (`fill` 0..1 of it from the `origin` side) and
// the empty rest, which do not overlap.
struct FillParts {
  ScreenRect filled;
  ScreenRect empty;
};
FillParts SplitFill(const ScreenRect& rect, float fill, FillOrigin origin);

struct TextLine {
  const char* begin = nullptr;
  const char* end = nullptr;
  glm::vec2 position{0};  // top left of the line, window pixels
};
// Breaks `text` into lines that fit `rect`'s width (a word longer than the width gets a line of its
// own) and places them by the alignments; `out` is cleared first.
void LayOutText(const ImFont& font, float pixelSize, std::string_view text, const ScreenRect& rect,
                TextAlign align, TextVAlign verticalAlign, std::vector<TextLine>& out);

// The corners of a Shape command's polygon in window pixels (DrawCommand::sides, rotationDegrees),
// clockwise from the first; empty for a circle (sides outside kFewestShapeSides..kMostShapeSides).
inline constexpr int kFewestShapeSides = 3;
inline constexpr int kMostShapeSides = 12;
void ShapeCorners(const ScreenRect& rect, int sides, float rotationDegrees, std::vector<glm::vec2>& out);

// The index of the last command that hides everything drawn before it: an opaque, square-cornered
// Panel without an image covering the whole window (a full-screen ad). None: nullopt.
std::optional<std::size_t> LastCover(const std::vector<DrawCommand>& commands, glm::vec2 windowSize);

// The index of the first command that dims everything drawn before it to a fifth or less: a
// Panel as LastCover's but at least kShadeAlpha opaque (a dialog's shade). None: nullopt.
inline constexpr float kShadeAlpha = 0.8f;
std::optional<std::size_t> FirstShade(const std::vector<DrawCommand>& commands, glm::vec2 windowSize);

class WidgetPainter {
 public:
  // The texture of a picture by name; a null one when there is none.
  using PictureLookup = std::function<ImTextureID(std::string_view name)>;
  void SetPictures(PictureLookup lookup) { pictures = std::move(lookup); }

  // Paints commands[first..]; `first` is 0 or a LastCover index (a top-level panel).
  void Paint(ImDrawList& list, const std::vector<DrawCommand>& commands, const WidgetFonts& fonts,
             float pointsPerPixel = 1, std::size_t first = 0);

 private:
  // The button whose contents are being drawn: they share its offset and greying.
  struct Scope {
    ScreenRect rect;
    glm::vec2 offset{0};
    bool greyed = false;
  };
  struct Context;
  void PaintOne(const Context& context, const DrawCommand& command, const Scope& scope);
  void PaintText(const Context& context, const DrawCommand& command, const Scope& scope);
  void PaintShape(const Context& context, const DrawCommand& command, const ScreenRect& rect, bool greyed);

  PictureLookup pictures;
  std::vector<Scope> scopes;  // scratch, kept between frames
  std::vector<TextLine> lines;
  std::vector<glm::vec2> corners;  // scratch
  std::vector<ImVec2> points;      // scratch
};

}  // namespace engine::render::detail
