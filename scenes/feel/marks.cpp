/*
 * Holds the look of the marks as constant tables, one set for each palette, and builds icons from
 * them. PaletteOf reads the choice from the settings, TargetMarks and CaptorMark hand out the
 * matching entries by reference, and BuildMarkIcon copies one into a shape with a letter on top.
 * An icon already built therefore keeps its colours if the setting changes later.
 */
#include "scenes/feel/marks.h"

#include "engine/settings/settings.h"
#include "scenes/kit/widgets.h"

namespace scenes::feel {
namespace {

// Shapes first, colours second: each kind reads apart without its colour.
constexpr std::array<Mark, gameplay::kTargetCount> kStandard = {{
    {0, 0, {0.95f, 0.8f, 0.55f, 1}, "M"},   // men: a circle
    {6, 0, {0.96f, 0.96f, 0.96f, 1}, "S"},  // sheep: a hexagon
    {3, 0, {0.75f, 0.6f, 0.45f, 1}, "R"},   // rabbits: a triangle
    {4, 45, {0.45f, 0.3f, 0.2f, 1}, "C"},   // cows: a square
    {4, 0, {1, 0.8f, 0.1f, 1}, "B"},        // buses: a diamond
    {5, 0, {0.85f, 0.35f, 0.3f, 1}, "H"},   // houses: a pentagon
}};
// A polygon at 0 degrees has corners on the axes, as the diamond shows; half of an octagon's 45
// degree step puts flat sides there instead.
constexpr Mark kStandardCaptor{8, 22.5f, {0.9f, 0.12f, 0.1f, 1}, "!"};

// Okabe and Ito's colours, each pair of them at least 16 CIELAB units apart under every simulated
// dichromacy (tests/scenes/marks_test.cpp).
constexpr engine::UiColor kSkyBlue{0.34f, 0.71f, 0.91f, 1};
constexpr engine::UiColor kWhite{0.96f, 0.96f, 0.96f, 1};
constexpr engine::UiColor kReddishPurple{0.8f, 0.47f, 0.65f, 1};
constexpr engine::UiColor kBluishGreen{0, 0.62f, 0.45f, 1};
constexpr engine::UiColor kYellow{0.94f, 0.89f, 0.26f, 1};
constexpr engine::UiColor kOrange{0.9f, 0.62f, 0, 1};
constexpr engine::UiColor kBlue{0, 0.45f, 0.7f, 1};

// Works on a copy, so shape, turn and letter come from the standard table and need changing in one
// place.
constexpr Mark Recoloured(Mark mark, engine::UiColor colour) {
  mark.colour = colour;
  return mark;
}

// The order must stay that of kStandard, since callers index both tables by target.
constexpr std::array<Mark, gameplay::kTargetCount> kColourSafe = {{
    Recoloured(kStandard[0], kSkyBlue),
    Recoloured(kStandard[1], kWhite),
    Recoloured(kStandard[2], kReddishPurple),
    Recoloured(kStandard[3], kBluishGreen),
    Recoloured(kStandard[4], kYellow),
    Recoloured(kStandard[5], kOrange),
}};
constexpr Mark kColourSafeCaptor = Recoloured(kStandardCaptor, kBlue);

}  // namespace

const std::array<Mark, gameplay::kTargetCount>& TargetMarks(Palette palette) {
  return palette == Palette::ColourSafe ? kColourSafe : kStandard;
}

const Mark& CaptorMark(Palette palette) {
  return palette == Palette::ColourSafe ? kColourSafeCaptor : kStandardCaptor;
}

Palette PaletteOf(const engine::World& world) {
  const auto* settings = world.GetServices().settings;
  return settings && settings->ColourSafePalette() ? Palette::ColourSafe : Palette::Standard;
}

engine::UiColor LetterColour(const Mark& mark) {
  const engine::UiColor c = mark.colour;
  // Green weighs most, as the eye sees it brightest. The cows' brown comes to about 0.33 and gets
  // a white letter, the houses' red to about 0.49 and gets a dark one.
  const float luma = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
  return luma >= 0.45f ? engine::UiColor{0.05f, 0.05f, 0.08f, 1} : engine::UiColor{1, 1, 1, 1};
}

engine::Object& BuildMarkIcon(engine::World& world, engine::Object& parent, const engine::UiRect& rect,
                              const Mark& mark, float letterSize) {
  engine::Object& icon = kit::Widget(world, "Icon", parent, rect);
  auto& shape = icon.AddComponent<engine::UiShape>();
  shape.sides = mark.sides;
  shape.rotationDegrees = mark.rotation;
  shape.color = mark.colour;
  shape.outlineWidth = 4;
  shape.outlineColor = {0.05f, 0.05f, 0.08f, 0.9f};
  kit::AddText(world, "Letter", icon, engine::UiRect::Stretch(), mark.letter, letterSize, LetterColour(mark));
  return icon;
}

}  // namespace scenes::feel
