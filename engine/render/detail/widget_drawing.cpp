/*
 * Turns widget commands, given in window pixels, into ImGui draw calls. The free functions work
 * out geometry and colours without drawing, and WidgetPainter paints from their results. Paint
 * walks the commands in order with a stack of enclosing buttons, so that each command takes on the
 * offset and greying of the button around it. PaintOne then draws by kind, handing text and shapes
 * to PaintText and PaintShape. Positions and sizes stay in window pixels until they go to ImGui,
 * where Context's scale is applied.
 */
#include "engine/render/detail/widget_drawing.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace engine::render::detail {
namespace {

// ImGui clamps each channel to 0..1 as it packs, so a colour out of range saturates instead of
// wrapping.
ImU32 Packed(UiColor c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

UiColor Darker(UiColor c) { return {c.r * 0.62f, c.g * 0.62f, c.b * 0.62f, c.a}; }

ScreenRect Moved(ScreenRect rect, glm::vec2 offset) { return {rect.min + offset, rect.size}; }

// A child's rect may poke out of its button by a rounding error.
bool Inside(const ScreenRect& inner, const ScreenRect& outer) {
  // Without the slack, a label ending at 100.4 in a button ending at 100 would close the button's
  // scope, and so would not sink or grey with it.
  constexpr float kSlack = 1;
  const glm::vec2 innerMax = inner.Max(), outerMax = outer.Max();
  return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
         innerMax.x <= outerMax.x + kSlack && innerMax.y <= outerMax.y + kSlack;
}

// At most half the shorter side, so opposite corners cannot overlap: 16 asked of a 40 x 20 rect
// gives 10. A negative radius gives 0.
float Rounding(float radius, const ScreenRect& rect) {
  return std::clamp(radius, 0.0f, 0.5f * std::min(rect.size.x, rect.size.y));
}

// One UTF-8 character on from `at`.
const char* NextCharacter(const char* at, const char* end) {
  // Steps over the first byte unconditionally, so `at` must be before `end`; then over
  // continuation bytes (10xxxxxx). A sequence cut short stops at `end`.
  ++at;
  while (at < end && (static_cast<unsigned char>(*at) & 0xC0) == 0x80) ++at;
  return at;
}

}  // namespace

ButtonShape ShapeButton(const ScreenRect& rect, WidgetState state, float alpha, float cornerRadius) {
  // Whole pixels, from 2 to 10: a button 20 high has a lip of 2, one 50 high a lip of 4, one 200
  // high a lip of 10.
  const float lip = std::round(std::clamp(rect.size.y * 0.08f, 2.0f, 10.0f));
  ButtonShape shape;
  // A lip under a see-through face would show through it.
  shape.showLip = alpha >= 0.99f && state != WidgetState::Pressed;
  // The face gives up the lip's height in either state, so pressing moves it without resizing it.
  // For a height of 50 it spans 0..46, and 4..50 when pressed.
  shape.face = {rect.min, {rect.size.x, rect.size.y - lip}};
  if (state == WidgetState::Pressed) {
    shape.face.min.y += lip;
    shape.contentOffset = {0, lip};
  }
  shape.rounding = Rounding(cornerRadius, shape.face);
  // Above the band the face covers the lip. The band starts where the face is still full width,
  // so the band's square top corners stay hidden behind it.
  const float top = shape.face.Max().y - shape.rounding;
  // With a height of 50 and a radius of 12, the face ends at 46 and the band runs from 34 to 50.
  // Only the last 4 pixels, and what the face's round corners leave free, show.
  shape.lip = {{rect.min.x, top}, {rect.size.x, rect.Max().y - top}};
  return shape;
}

UiColor GreyedOut(UiColor c) {
  // Brightness weights that add up to 1, so greys and white keep their shade. Opaque red (1, 0, 0)
  // has grey 0.299 and becomes about (0.44, 0.24, 0.24) at opacity 0.85.
  const float grey = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
  const glm::vec3 rgb = glm::mix(glm::vec3(c.r, c.g, c.b), glm::vec3(grey), 0.8f);
  return {rgb, c.a * 0.85f};
}

FillParts SplitFill(const ScreenRect& rect, float fill, FillOrigin origin) {
  // The clamp keeps both widths from going negative. For x 10, width 200 and fill 0.25 from the
  // right, the empty part is 150 wide at 10 and the filled part 50 wide at 160.
  const float filled = rect.size.x * std::clamp(fill, 0.0f, 1.0f);
  const float empty = rect.size.x - filled;
  const bool fromLeft = origin == FillOrigin::Left;
  const float filledLeft = fromLeft ? rect.min.x : rect.min.x + empty;
  const float emptyLeft = fromLeft ? rect.min.x + filled : rect.min.x;
  return {{{filledLeft, rect.min.y}, {filled, rect.size.y}}, {{emptyLeft, rect.min.y}, {empty, rect.size.y}}};
}

// Works in two passes: the first breaks the text into lines, the second places them, since
// vertical alignment needs the line count. The lines point into `text`, which must outlive their
// use.
void LayOutText(const ImFont& font, float pixelSize, std::string_view text, const ScreenRect& rect,
                TextAlign align, TextVAlign verticalAlign, std::vector<TextLine>& out) {
  out.clear();
  if (text.empty() || pixelSize <= 0) return;
  // The wrap function takes a factor on the font's baked size, not a size in pixels.
  const float scale = pixelSize / font.FontSize;
  // A rect without width turns wrapping off, leaving only the breaks at newlines.
  const float wrapWidth = rect.size.x > 0 ? rect.size.x : FLT_MAX;
  const char* end = text.data() + text.size();
  for (const char* start = text.data();;) {
    const char* lineEnd = std::find(start, end, '\n');
    // An empty line still takes up height, so "a\n\nb" makes three lines, and a trailing newline
    // adds an empty last one.
    if (start == lineEnd) out.push_back({start, start});
    for (const char* piece = start; piece < lineEnd;) {
      const char* wrap = font.CalcWordWrapPositionA(scale, piece, lineEnd, wrapWidth);
      // Forces progress by a whole character when not even one fits the width; otherwise the loop
      // would never end.
      if (wrap <= piece) wrap = NextCharacter(piece, lineEnd);
      const char* shown = wrap;
      while (shown > piece && shown[-1] == ' ') --shown;  // trailing spaces would shift the alignment
      out.push_back({piece, shown});
      // Continues from the wrap point, not from the trimmed end. The spaces at the break are then
      // skipped, so the next line does not start indented.
      piece = wrap;
      while (piece < lineEnd && *piece == ' ') ++piece;
    }
    if (lineEnd == end) break;
    start = lineEnd + 1;
  }
  const float blockHeight = pixelSize * static_cast<float>(out.size());
  // Negative when the block is taller than the rect; the text then overflows instead of being cut.
  // Three lines of 20 in a height of 100 leave 40, so factor 0.5 starts them 20 down.
  const float spareY = rect.size.y - blockHeight;
  const float factorY[] = {0.0f, 0.5f, 1.0f};  // by TextVAlign
  const float factorX[] = {0.0f, 0.5f, 1.0f};  // by TextAlign
  float y = rect.min.y + spareY * factorY[static_cast<int>(verticalAlign)];
  for (TextLine& line : out) {
    const float width = font.CalcTextSizeA(pixelSize, FLT_MAX, 0, line.begin, line.end).x;
    const float x = rect.min.x + (rect.size.x - width) * factorX[static_cast<int>(align)];
    // Only the stored position is rounded; `y` keeps its fraction, so rounding errors do not add
    // up over the lines.
    line.position = {std::round(x), std::round(y)};
    y += pixelSize;
  }
}

// ---- painting ----

struct WidgetPainter::Context {
  ImDrawList& list;
  const WidgetFonts& fonts;
  float scale;

  ImVec2 At(glm::vec2 p) const { return ImVec2(p.x * scale, p.y * scale); }
  void Fill(const ScreenRect& rect, UiColor colour, float rounding = 0,
            ImDrawFlags roundCorners = ImDrawFlags_RoundCornersAll) const {
    if (colour.a <= 0 || rect.size.x <= 0 || rect.size.y <= 0) return;
    // With only the bottom corners round, a corner may take the rect's whole height.
    const float radius = roundCorners == ImDrawFlags_RoundCornersAll
                             ? Rounding(rounding, rect)
                             : std::clamp(rounding, 0.0f, std::min(0.5f * rect.size.x, rect.size.y));
    // The radius is limited in window pixels and scaled afterwards, like the corners. A lip band
    // 16 high can thus keep a bottom radius of 12, where the limit for all corners would make it
    // 8.
    list.AddRectFilled(At(rect.min), At(rect.Max()), Packed(colour), radius * scale, roundCorners);
  }
};

namespace {

// A plain square-cornered panel over the whole window, at least `minAlpha` opaque.
bool FillsWindow(const DrawCommand& command, glm::vec2 windowSize, float minAlpha) {
  return command.kind == DrawKind::Panel && command.image.empty() && command.color.a >= minAlpha &&
         command.cornerRadius <= 0 && command.rect.min.x <= 0 && command.rect.min.y <= 0 &&
         command.rect.Max().x >= windowSize.x && command.rect.Max().y >= windowSize.y;
}

std::optional<std::size_t> LastFilling(const std::vector<DrawCommand>& commands, glm::vec2 windowSize,
                                       float minAlpha) {
  // The test comes before the decrement, so the unsigned index ends after 0 and an empty list is
  // never read.
  for (std::size_t i = commands.size(); i-- > 0;) {
    if (FillsWindow(commands[i], windowSize, minAlpha)) return i;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::size_t> LastCover(const std::vector<DrawCommand>& commands, glm::vec2 windowSize) {
  return LastFilling(commands, windowSize, 1);
}

std::optional<std::size_t> FirstShade(const std::vector<DrawCommand>& commands, glm::vec2 windowSize) {
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (FillsWindow(commands[i], windowSize, kShadeAlpha)) return i;
  }
  return std::nullopt;
}

void WidgetPainter::Paint(ImDrawList& list, const std::vector<DrawCommand>& commands,
                          const WidgetFonts& fonts, float pointsPerPixel, std::size_t first) {
  const Context context{list, fonts, pointsPerPixel};
  // Widgets below a button follow it in the list; the first one outside it ends its scope.
  scopes.clear();
  // Buttons before `first` open no scope, so starting among a button's contents would lose their
  // offset and greying.
  for (std::size_t i = first; i < commands.size(); ++i) {
    const DrawCommand& command = commands[i];
    while (!scopes.empty() && !Inside(command.rect, scopes.back().rect)) scopes.pop_back();
    const Scope scope = scopes.empty() ? Scope{} : scopes.back();
    PaintOne(context, command, scope);
    if (command.kind == DrawKind::Button) {
      const ButtonShape shape =
          ShapeButton(command.rect, command.state, command.color.a, command.cornerRadius);
      // Stores the rect unmoved, as Inside compares it with unmoved command rects. Offsets add up
      // and greying is inherited: a pressed button 25 high in a pressed one 50 high moves its
      // contents by 4 + 2 = 6.
      scopes.push_back({command.rect, scope.offset + shape.contentOffset,
                        scope.greyed || command.state == WidgetState::Disabled});
    }
  }
}

void WidgetPainter::PaintOne(const Context& context, const DrawCommand& command, const Scope& scope) {
  const auto tinted = [&](UiColor c) { return scope.greyed ? GreyedOut(c) : c; };
  const ScreenRect rect = Moved(command.rect, scope.offset);
  switch (command.kind) {
    case DrawKind::Panel: {
      // The check on `pictures` matters because calling an empty std::function throws. A null
      // texture falls back to the plain colour.
      const ImTextureID picture =
          command.image.empty() || !pictures ? ImTextureID{} : pictures(command.image);
      if (!picture) {
        context.Fill(rect, tinted(command.color), command.cornerRadius);
        break;
      }
      // GL keeps the picture's rows bottom up.
      const UiColor tint = tinted({1, 1, 1, command.color.a});
      context.list.AddImageRounded(picture, context.At(rect.min), context.At(rect.Max()), ImVec2(0, 1),
                                   ImVec2(1, 0), Packed(tint),
                                   Rounding(command.cornerRadius, rect) * context.scale);
      break;
    }
    case DrawKind::Button: {
      const bool greyed = scope.greyed || command.state == WidgetState::Disabled;
      const UiColor face = greyed ? GreyedOut(command.color) : command.color;
      const ButtonShape shape = ShapeButton(rect, command.state, command.color.a, command.cornerRadius);
      if (shape.showLip)
        context.Fill(shape.lip, Darker(face), shape.rounding, ImDrawFlags_RoundCornersBottom);
      context.Fill(shape.face, face, shape.rounding);
      break;
    }
    case DrawKind::Fill: {
      const FillParts parts = SplitFill(rect, command.fill, command.fillOrigin);
      // Fill skips a part without width, so a full or an empty bar draws a single rectangle.
      context.Fill(parts.filled, tinted(command.color));
      context.Fill(parts.empty, tinted(command.secondColor));
      break;
    }
    case DrawKind::Joystick: {
      const float radius = 0.5f * std::min(rect.size.x, rect.size.y);
      const UiColor knob = tinted(command.secondColor);
      const float s = context.scale;
      context.list.AddCircleFilled(context.At(rect.Center()), radius * s, Packed(tinted(command.color)), 48);
      // The ring takes the knob's colour at 60% of its opacity. Its width is 4% of the radius, but
      // at least 1.5 window pixels, which holds up to a radius of 37.5.
      context.list.AddCircle(context.At(rect.Center()), radius * s,
                             Packed({knob.r, knob.g, knob.b, knob.a * 0.6f}), 48,
                             std::max(1.5f, radius * 0.04f) * s);
      // The knob's centre is a position of its own, not derived from `rect`, so the scope's offset
      // has to be added here.
      context.list.AddCircleFilled(context.At(command.knobCenter + scope.offset), command.knobRadius * s,
                                   Packed(knob), 32);
      break;
    }
    case DrawKind::Text:
      PaintText(context, command, scope);
      break;
    case DrawKind::Shape:
      PaintShape(context, command, rect, scope.greyed);
      break;
    case DrawKind::Focus: {
      // Two bands: the outer one dark, the inner one light, each outlineWidth wide.
      const float s = context.scale;
      const float band = command.outlineWidth;
      const auto ring = [&](float inset, UiColor colour) {
        const ScreenRect at{rect.min + glm::vec2(inset), rect.size - glm::vec2(2 * inset)};
        // Taking the inset off the radius keeps both bands' corners concentric; Rounding turns a
        // negative result into 0.
        context.list.AddRect(context.At(at.min), context.At(at.Max()), Packed(colour),
                             Rounding(command.cornerRadius - inset, at) * s, ImDrawFlags_RoundCornersAll,
                             band * s);
      };
      // A stroke is centred on its path, hence the half widths: with a band of 3, insets of 1.5
      // and 4.5 cover about 0..3 and 3..6 from the edge.
      ring(0.5f * band, command.secondColor);
      ring(1.5f * band, command.color);
      break;
    }
  }
}

void WidgetPainter::PaintText(const Context& context, const DrawCommand& command, const Scope& scope) {
  const ImFont* font = context.fonts.Find(command.fontSize, command.bold);
  if (!font || command.text.empty() || command.color.a <= 0) return;
  // Laid out in window pixels and scaled only when drawn, so line breaks do not depend on the
  // screen's density.
  LayOutText(*font, command.fontSize, command.text, Moved(command.rect, scope.offset), command.align,
             command.verticalAlign, lines);
  const ImU32 colour = Packed(scope.greyed ? GreyedOut(command.color) : command.color);
  // ImGui expects the font's atlas texture to be current during AddText; the pop restores the
  // previous one for what follows.
  context.list.PushTextureID(context.fonts.Texture());
  for (const TextLine& line : lines) {
    context.list.AddText(font, command.fontSize * context.scale, context.At(line.position), colour,
                         line.begin, line.end);
  }
  context.list.PopTextureID();
}

void ShapeCorners(const ScreenRect& rect, int sides, float rotationDegrees, std::vector<glm::vec2>& out) {
  out.clear();
  // The empty result is what tells PaintShape to draw a circle.
  if (sides < kFewestShapeSides || sides > kMostShapeSides) return;
  const float radius = 0.5f * std::min(rect.size.x, rect.size.y);
  const glm::vec2 centre = rect.Center();
  const float turn = glm::radians(rotationDegrees);
  for (int i = 0; i < sides; ++i) {
    const float angle = turn + 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
    // Window y grows downwards, so angle 0 points up and growing angles turn clockwise. Four
    // sides, radius 50 and centre (100, 100) give (100, 50), (150, 100), (100, 150), (50, 100).
    out.push_back(centre + radius * glm::vec2(std::sin(angle), -std::cos(angle)));
  }
}

void WidgetPainter::PaintShape(const Context& context, const DrawCommand& command, const ScreenRect& rect,
                               bool greyed) {
  const auto tinted = [&](UiColor c) { return Packed(greyed ? GreyedOut(c) : c); };
  const float s = context.scale;
  const float width = command.outlineWidth * s;
  ShapeCorners(rect, command.sides, command.rotationDegrees, corners);
  if (corners.empty()) {
    const float radius = 0.5f * std::min(rect.size.x, rect.size.y) * s;
    context.list.AddCircleFilled(context.At(rect.Center()), radius, tinted(command.color), 32);
    if (width > 0)
      context.list.AddCircle(context.At(rect.Center()), radius, tinted(command.secondColor), 32, width);
    return;
  }
  points.clear();
  for (glm::vec2 corner : corners) points.push_back(context.At(corner));
  const int count = static_cast<int>(points.size());
  // ImGui needs a convex polygon in clockwise order for its smoothed edges, which is the order
  // ShapeCorners gives.
  context.list.AddConvexPolyFilled(points.data(), count, tinted(command.color));
  if (width > 0)
    context.list.AddPolyline(points.data(), count, tinted(command.secondColor), ImDrawFlags_Closed, width);
}

}  // namespace engine::render::detail
