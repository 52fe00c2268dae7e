/*
 * Turns an sRGB colour into what a dichromat sees and measures how far apart two colours look.
 * Simulate decodes the channels to linear light, mixes them through one matrix and encodes the
 * sums again; Distance takes both colours through Lab and measures the straight line between them.
 */
#include "tools/colour-vision/simulate.h"

#include <algorithm>
#include <cmath>

namespace colour_vision {
namespace {

using Matrix = std::array<Rgb, 3>;

// Machado et al. 2009, severity 1.0, for linear RGB.
constexpr Matrix kIdentity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
// Each row sums to about 1 (0.152 + 1.053 - 0.205), so greys and white come out unchanged.
constexpr Matrix kProtanopia = {{{0.152286f, 1.052583f, -0.204868f},
                                 {0.114503f, 0.786281f, 0.099216f},
                                 {-0.003882f, -0.048116f, 1.051998f}}};
constexpr Matrix kDeuteranopia = {{{0.367322f, 0.860646f, -0.227968f},
                                   {0.280085f, 0.672501f, 0.047413f},
                                   {-0.011820f, 0.042940f, 0.968881f}}};
constexpr Matrix kTritanopia = {{{1.255528f, -0.076749f, -0.178779f},
                                 {-0.078411f, 0.930809f, 0.147602f},
                                 {0.004733f, 0.691367f, 0.303900f}}};

const Matrix& MatrixOf(Deficiency deficiency) {
  // Indexed by the enum's value, so the order must follow Deficiency: None is 0 and picks the
  // identity.
  static constexpr const Matrix* kByDeficiency[] = {&kIdentity, &kProtanopia, &kDeuteranopia, &kTritanopia};
  return *kByDeficiency[static_cast<int>(deficiency)];
}

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Encoded(float c) {
  // The matrices can leave 0..1: pure green under protanopia gives red 1.053 and blue -0.048,
  // clamped to 1 and 0.
  c = std::clamp(c, 0.0f, 1.0f);
  return c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}

Rgb Lab(Rgb colour) {
  const Rgb l = {Linear(colour[0]), Linear(colour[1]), Linear(colour[2])};
  // Dividing by the white point brings white to x = y = z = 1, hence L 100 with a and b near 0.
  const float x = (0.4124f * l[0] + 0.3576f * l[1] + 0.1805f * l[2]) / 0.95047f;
  const float y = 0.2126f * l[0] + 0.7152f * l[1] + 0.0722f * l[2];
  const float z = (0.0193f * l[0] + 0.1192f * l[1] + 0.9505f * l[2]) / 1.08883f;
  // The straight piece near black gives f(0) = 16/116, so black gets L = 0.
  const auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

}  // namespace

std::string_view NameOf(Deficiency deficiency) {
  // In Deficiency's order too; the tool builds its output file names from these.
  static constexpr std::string_view kNames[] = {"normal", "protanopia", "deuteranopia", "tritanopia"};
  return kNames[static_cast<int>(deficiency)];
}

Rgb Simulate(Rgb colour, Deficiency deficiency) {
  const Matrix& m = MatrixOf(deficiency);
  const Rgb l = {Linear(colour[0]), Linear(colour[1]), Linear(colour[2])};
  Rgb out{};
  for (int row = 0; row < 3; ++row)
    out[row] = Encoded(m[row][0] * l[0] + m[row][1] * l[1] + m[row][2] * l[2]);
  return out;
}

float Distance(Rgb a, Rgb b) {
  const Rgb la = Lab(a), lb = Lab(b);
  return std::hypot(la[0] - lb[0], la[1] - lb[1], la[2] - lb[2]);
}

}  // namespace colour_vision
