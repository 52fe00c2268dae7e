#include "engine/render/detail/widget_drawing.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace engine::render::detail {
namespace {

ImU32 Packed(UiColor c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

UiColor Darker(UiColor c) { return {c.r * 0.62f, c.g * 0.62f, c.b * 0.62f, c.a}; }

ScreenRect Moved(ScreenRect rect, glm::vec2 offset) { return {rect.min + offset, rect.size}; }

// A child's rect may poke out of its button by a rounding error.
bool Inside(const ScreenRect& inner, const ScreenRect& outer) {
  constexpr float kSlack = 1;
  const glm::vec2 innerMax = inner.Max(), outerMax = outer.Max();
  return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
         innerMax.x <= outerMax.x + kSlack && innerMax.y <= outerMax.y + kSlack;
}

float Rounding(float radius, const ScreenRect& rect) {
  return std::clamp(radius, 0.0f, 0.5f * std::min(rect.size.x, rect.size.y));
}

// One UTF-8 character on from `at`.
const char* NextCharacter(const char* at, const char* end) {
  ++at;
  while (at < end && (static_cast<unsigned char>(*at) & 0xC0) == 0x80) ++at;
  return at;
}

}  // namespace

ButtonShape ShapeButton(const ScreenRect& rect, WidgetState state, float alpha) {
  const float lip = std::round(std::clamp(rect.size.y * 0.08f, 2.0f, 10.0f));
  ButtonShape shape;
  shape.lip = rect;
  // A lip under a see-through face would show through it.
  shape.showLip = alpha >= 0.99f && state != WidgetState::Pressed;
  shape.face = {rect.min, {rect.size.x, rect.size.y - lip}};
  if (state == WidgetState::Pressed) {
    shape.face.min.y += lip;
    shape.contentOffset = {0, lip};
  }
  return shape;
}

UiColor GreyedOut(UiColor c) {
  const float grey = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
  const glm::vec3 rgb = glm::mix(glm::vec3(c.r, c.g, c.b), glm::vec3(grey), 0.8f);
  return {rgb, c.a * 0.85f};
}

ScreenRect FilledPart(const ScreenRect& rect, float fill, FillOrigin origin) {
  const float width = rect.size.x * std::clamp(fill, 0.0f, 1.0f);
  const float left = origin == FillOrigin::Left ? rect.min.x : rect.Max().x - width;
  return {{left, rect.min.y}, {width, rect.size.y}};
}

void LayOutText(const ImFont& font, float pixelSize, std::string_view text, const ScreenRect& rect,
                TextAlign align, TextVAlign verticalAlign, std::vector<TextLine>& out) {
  out.clear();
  if (text.empty() || pixelSize <= 0) return;
  const float scale = pixelSize / font.FontSize;
  const float wrapWidth = rect.size.x > 0 ? rect.size.x : FLT_MAX;
  const char* end = text.data() + text.size();
  for (const char* start = text.data();;) {
    const char* lineEnd = std::find(start, end, '\n');
    if (start == lineEnd) out.push_back({start, start});
    for (const char* piece = start; piece < lineEnd;) {
      const char* wrap = font.CalcWordWrapPositionA(scale, piece, lineEnd, wrapWidth);
      if (wrap <= piece) wrap = NextCharacter(piece, lineEnd);
      const char* shown = wrap;
      while (shown > piece && shown[-1] == ' ') --shown;  // trailing spaces would shift the alignment
      out.push_back({piece, shown});
      piece = wrap;
      while (piece < lineEnd && *piece == ' ') ++piece;
    }
    if (lineEnd == end) break;
    start = lineEnd + 1;
  }
  const float blockHeight = pixelSize * static_cast<float>(out.size());
  const float spareY = rect.size.y - blockHeight;
  const float factorY[] = {0.0f, 0.5f, 1.0f};  // by TextVAlign
  const float factorX[] = {0.0f, 0.5f, 1.0f};  // by TextAlign
  float y = rect.min.y + spareY * factorY[static_cast<int>(verticalAlign)];
  for (TextLine& line : out) {
    const float width = font.CalcTextSizeA(pixelSize, FLT_MAX, 0, line.begin, line.end).x;
    const float x = rect.min.x + (rect.size.x - width) * factorX[static_cast<int>(align)];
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
  void Fill(const ScreenRect& rect, UiColor colour, float rounding = 0) const {
    if (colour.a <= 0 || rect.size.x <= 0 || rect.size.y <= 0) return;
    list.AddRectFilled(At(rect.min), At(rect.Max()), Packed(colour), Rounding(rounding, rect) * scale);
  }
};

void WidgetPainter::Paint(ImDrawList& list, const std::vector<DrawCommand>& commands,
                          const WidgetFonts& fonts, float pointsPerPixel) {
  const Context context{list, fonts, pointsPerPixel};
  // Widgets below a button follow it in the list; the first one outside it ends its scope.
  scopes.clear();
  for (const DrawCommand& command : commands) {
    while (!scopes.empty() && !Inside(command.rect, scopes.back().rect)) scopes.pop_back();
    const Scope scope = scopes.empty() ? Scope{} : scopes.back();
    PaintOne(context, command, scope);
    if (command.kind == DrawKind::Button) {
      const ButtonShape shape = ShapeButton(command.rect, command.state, command.color.a);
      scopes.push_back({command.rect, scope.offset + shape.contentOffset,
                        scope.greyed || command.state == WidgetState::Disabled});
    }
  }
}

void WidgetPainter::PaintOne(const Context& context, const DrawCommand& command, const Scope& scope) {
  const auto tinted = [&](UiColor c) { return scope.greyed ? GreyedOut(c) : c; };
  const ScreenRect rect = Moved(command.rect, scope.offset);
  switch (command.kind) {
    case DrawKind::Panel:
      context.Fill(rect, tinted(command.color), command.cornerRadius);
      break;
    case DrawKind::Button: {
      const bool greyed = scope.greyed || command.state == WidgetState::Disabled;
      const UiColor face = greyed ? GreyedOut(command.color) : command.color;
      const ButtonShape shape = ShapeButton(rect, command.state, command.color.a);
      if (shape.showLip) context.Fill(shape.lip, Darker(face), command.cornerRadius);
      context.Fill(shape.face, face, command.cornerRadius);
      break;
    }
    case DrawKind::Fill:
      context.Fill(rect, tinted(command.secondColor));
      context.Fill(FilledPart(rect, command.fill, command.fillOrigin), tinted(command.color));
      break;
    case DrawKind::Joystick: {
      const float radius = 0.5f * std::min(rect.size.x, rect.size.y);
      const UiColor knob = tinted(command.secondColor);
      const float s = context.scale;
      context.list.AddCircleFilled(context.At(rect.Center()), radius * s, Packed(tinted(command.color)), 48);
      context.list.AddCircle(context.At(rect.Center()), radius * s,
                             Packed({knob.r, knob.g, knob.b, knob.a * 0.6f}), 48,
                             std::max(1.5f, radius * 0.04f) * s);
      context.list.AddCircleFilled(context.At(command.knobCenter + scope.offset), command.knobRadius * s,
                                   Packed(knob), 32);
      break;
    }
    case DrawKind::Text:
      PaintText(context, command, scope);
      break;
  }
}

void WidgetPainter::PaintText(const Context& context, const DrawCommand& command, const Scope& scope) {
  const ImFont* font = context.fonts.Find(command.fontSize, command.bold);
  if (!font || command.text.empty() || command.color.a <= 0) return;
  LayOutText(*font, command.fontSize, command.text, Moved(command.rect, scope.offset), command.align,
             command.verticalAlign, lines);
  const ImU32 colour = Packed(scope.greyed ? GreyedOut(command.color) : command.color);
  context.list.PushTextureID(context.fonts.Texture());
  for (const TextLine& line : lines) {
    context.list.AddText(font, command.fontSize * context.scale, context.At(line.position), colour,
                         line.begin, line.end);
  }
  context.list.PopTextureID();
}

}  // namespace engine::render::detail
