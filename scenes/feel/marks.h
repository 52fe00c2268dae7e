// scenes/feel/marks: how each target kind and the captors are marked wherever the level points at
// them (the edge markers of the guidance, the icons of the HUD's counters): a shape of its own,
// a letter and a colour, in two palettes.
//
// - The shapes and letters are the same in both palettes and tell every kind apart without any
//   colour; the palette only changes the colours.
// - Palette::ColourSafe takes its colours from a set told apart under protanopia, deuteranopia and
//   tritanopia alike (and by normal vision); it is the one the engine settings'
//   colour_safe_palette chooses.
// - The letter is dark on a light mark and white on a dark one.
// Lifetime: constant tables; the icons built belong to their objects.
#pragma once

#include <array>

#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "gameplay/level_targets.h"

namespace scenes::feel {

// A shape (UiShape::sides, 0 a circle, turned by `rotation` degrees), a colour and a letter.
struct Mark {
  int sides;
  float rotation;
  engine::UiColor colour;
  const char* letter;
};

enum class Palette { Standard, ColourSafe };

const std::array<Mark, gameplay::kTargetCount>& TargetMarks(Palette palette);  // by gameplay::Target
const Mark& CaptorMark(Palette palette);
// The palette the world's engine settings choose (Standard without settings).
Palette PaletteOf(const engine::World& world);
engine::UiColor LetterColour(const Mark& mark);

// An object "Icon" filling `rect` of `parent`: the mark's shape with its letter ("Letter") on it.
engine::Object& BuildMarkIcon(engine::World& world, engine::Object& parent, const engine::UiRect& rect,
                              const Mark& mark, float letterSize);

}  // namespace scenes::feel
