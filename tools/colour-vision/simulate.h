// colour-vision: how a colour looks to someone with a dichromacy, by the matrices of Machado,
// Oliveira and Fernandes (2009) at full severity, applied in linear light; and how far apart two
// colours look (CIELAB distance, D65).
//
// Colours are sRGB, 0..1 a channel; results are clamped to that range.
#pragma once

#include <array>
#include <string_view>

namespace colour_vision {

enum class Deficiency { None, Protanopia, Deuteranopia, Tritanopia };
inline constexpr std::array kDeficiencies = {Deficiency::Protanopia, Deficiency::Deuteranopia,
                                             Deficiency::Tritanopia};

using Rgb = std::array<float, 3>;

std::string_view NameOf(Deficiency deficiency);  // "protanopia", ...
Rgb Simulate(Rgb colour, Deficiency deficiency);
// The CIELAB (1976) distance between the two colours as seen by normal vision.
float Distance(Rgb a, Rgb b);

}  // namespace colour_vision
