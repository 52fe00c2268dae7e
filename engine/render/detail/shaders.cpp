#include "engine/render/detail/shaders.h"

// Fog is exponential-squared in the eye distance d: 1 - 2^(-fogK * d*d), with
// fogK = density^2 * log2(e) set by the renderer, so no square root or exp() is needed per
// pixel. Exponents stay within a float's normal range: llvmpipe's exp2 breaks beyond it.
// With VERTEX_FOG (only with VERTEX_LIGHTING) it is worked out per vertex and the pixels only
// interpolate the fogged colour: for items whose triangles are short (instance_batch.h).

namespace engine::render::detail::shaders {

// A triangle that covers the screen, at the far plane. Its corners carry their view directions:
// every clip w is 1 and points on the far plane are an affine function of the screen position, so
// the interpolated direction is exact and no pixel pays for the matrix and the division.
const char* const kSkyVertex = R"(
uniform mat4 inverseViewProjection;
uniform vec3 cameraPosition;
out vec3 direction;
void main() {
  vec2 ndc = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = inverseViewProjection * vec4(ndc, 1.0, 1.0);
  direction = far.xyz / far.w - cameraPosition;
  gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

// The sky's colour along a unit view direction; the sun's disc is left out where the colour is
// worked out per vertex (it is smaller than a cell of the grid).
const char* const kSkyColour = R"(
uniform vec3 skyTop;
uniform vec3 skyHorizon;
uniform vec3 fogColour;
uniform float horizonFog;  // how far the far plane is into the fog, 0..1
uniform vec3 toLight;
uniform vec3 lightColour;
vec3 SkyColour(vec3 dir, float sunDisc) {
  float up = max(dir.y, 0.0);
  vec3 sky = mix(skyHorizon, skyTop, sqrt(up));
  // Near the horizon the sky meets fogged geometry: blend into the fog there.
  sky = mix(sky, fogColour, horizonFog * (1.0 - smoothstep(0.0, 0.25, up)));
  float sun = max(dot(dir, toLight), 0.0);
  float halo = sun * sun;  // sun^8 by squaring, no pow()
  halo *= halo;
  halo *= halo;
  return sky + lightColour * (smoothstep(0.9990, 0.9996, sun) * 0.8 * sunDisc + halo * 0.12);
}
)";

const char* const kSkyFragment = R"(
in vec3 direction;
out vec4 colour;
void main() { colour = vec4(SkyColour(normalize(direction), 1.0), 1.0); }
)";

// The sky as a grid of cells over the screen at the far plane, its colour worked out at the
// corners: a pixel only writes what it is given.
const char* const kSkyGridVertex = R"(
uniform mat4 inverseViewProjection;
uniform vec3 cameraPosition;
out vec3 shaded;
const ivec2 kCorners[6] = ivec2[6](ivec2(0, 0), ivec2(1, 0), ivec2(1, 1), ivec2(0, 0), ivec2(1, 1), ivec2(0, 1));
void main() {
  int cell = gl_VertexID / 6;
  ivec2 corner = ivec2(cell % SKY_CELLS, cell / SKY_CELLS) + kCorners[gl_VertexID % 6];
  vec2 ndc = vec2(corner) * (2.0 / float(SKY_CELLS)) - 1.0;
  vec4 far = inverseViewProjection * vec4(ndc, 1.0, 1.0);
  shaded = SkyColour(normalize(far.xyz / far.w - cameraPosition), 0.0);
  gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

const char* const kSkyGridFragment = R"(
in vec3 shaded;
out vec4 colour;
void main() { colour = vec4(shaded, 1.0); }
)";

const char* const kLitVertex = R"(
#ifdef SHADOW_MAP
#undef VERTEX_LIGHTING
#endif
#ifndef VERTEX_LIGHTING
#undef VERTEX_FOG
#endif
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in mat4 model;
layout(location = 6) in vec4 tint;
uniform mat4 viewProjection;
uniform vec3 cameraPosition;
#ifdef VERTEX_FOG
uniform vec3 fogColour;
uniform float fogK;
#else
out vec3 fromEye;
#endif
#ifdef VERTEX_LIGHTING
uniform vec3 toLight;
uniform vec3 lightColour;
uniform vec3 ambient;
out vec3 shaded;
#else
out vec3 worldNormal;
out vec3 albedo;
#endif
#ifdef SHADOW_MAP
uniform mat4 lightViewProjection;
out vec4 lightSpace;
#endif
void main() {
  vec4 world = model * vec4(position, 1.0);
  // For translation * rotation * scale, M * (n / scale^2) has the direction of the inverse
  // transpose's result: three dot products instead of a matrix inverse per vertex.
  vec3 scaleSquared = vec3(dot(model[0].xyz, model[0].xyz), dot(model[1].xyz, model[1].xyz),
                           dot(model[2].xyz, model[2].xyz));
  vec3 n = mat3(model) * (normal / scaleSquared);
#ifdef VERTEX_FOG
  vec3 eyeToVertex = world.xyz - cameraPosition;
  float fog = 1.0 - exp2(-min(fogK * dot(eyeToVertex, eyeToVertex), 100.0));
#else
  fromEye = world.xyz - cameraPosition;
#endif
#ifdef VERTEX_LIGHTING
  n = normalize(n);
  // Ambient light from the sky is a little stronger on faces that look up.
  vec3 light = ambient * (0.85 + 0.15 * n.y) + lightColour * max(dot(n, toLight), 0.0);
  shaded = tint.rgb * light;
#ifdef VERTEX_FOG
  shaded = mix(shaded, fogColour, fog);
#endif
#else
  worldNormal = n;
  albedo = tint.rgb;
#endif
#ifdef SHADOW_MAP
  lightSpace = lightViewProjection * world;
#endif
  gl_Position = viewProjection * world;
}
)";

const char* const kLitFragment = R"(
#ifdef SHADOW_MAP
#undef VERTEX_LIGHTING
#endif
#ifndef VERTEX_LIGHTING
#undef VERTEX_FOG
#endif
out vec4 colour;
#ifndef VERTEX_FOG
in vec3 fromEye;
uniform vec3 fogColour;
uniform float fogK;
#endif
#ifdef VERTEX_LIGHTING
in vec3 shaded;
#else
in vec3 worldNormal;
in vec3 albedo;
uniform vec3 toLight;
uniform vec3 lightColour;
uniform float specular;
uniform vec3 ambient;
#endif
#ifdef SHADOW_MAP
in vec4 lightSpace;
uniform sampler2DShadow shadowMap;
uniform float shadowFadeStart;
uniform float shadowFadeEnd;
float Lit(float eyeDistance) {
  // One lookup: linear filtering on a comparing sampler already blends the four nearest
  // comparisons (2x2 percentage-closer filtering); more taps cost a texture fetch each.
  vec3 p = lightSpace.xyz / lightSpace.w * 0.5 + 0.5;
#ifdef NO_BORDER_CLAMP
  // Outside the map is lit, as the border colour makes it where there is one.
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0) return 1.0;
#endif
  float lit = texture(shadowMap, p);
  return mix(lit, 1.0, smoothstep(shadowFadeStart, shadowFadeEnd, eyeDistance));
}
#else
float Lit(float eyeDistance) { return 1.0; }
#endif
#ifndef VERTEX_LIGHTING
float Shininess(float cosine) {  // cosine^32 by squaring
  float x = cosine * cosine;
  x *= x;
  x *= x;
  x *= x;
  return x * x;
}
vec3 Shade() {
  vec3 n = normalize(worldNormal);
  float eyeDistance = length(fromEye);
  float diffuse = max(dot(n, toLight), 0.0);
  float lit = diffuse > 0.0 ? Lit(eyeDistance) : 0.0;
  vec3 light = ambient * (0.85 + 0.15 * n.y) + lightColour * diffuse * lit;
  vec3 halfway = normalize(toLight - fromEye / eyeDistance);
  return albedo * light + lightColour * (specular * lit * Shininess(max(dot(n, halfway), 0.0)));
}
#else
vec3 Shade() { return shaded; }
#endif
void main() {
#ifdef VERTEX_FOG
  colour = vec4(shaded, 1.0);
#else
  float fog = 1.0 - exp2(-min(fogK * dot(fromEye, fromEye), 100.0));
  colour = vec4(mix(Shade(), fogColour, fog), 1.0);
#endif
}
)";

const char* const kDepthVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 2) in mat4 model;
uniform mat4 lightViewProjection;
void main() { gl_Position = lightViewProjection * model * vec4(position, 1.0); }
)";

const char* const kDepthFragment = R"(
void main() {}
)";

// A unit plane scaled onto the ground; its alpha falls off from the middle to the rim.
const char* const kBlobVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 2) in mat4 model;
layout(location = 6) in vec4 tint;
uniform mat4 viewProjection;
uniform vec3 cameraPosition;
uniform float fogK;
out vec2 local;
out float strength;
void main() {
  vec4 world = model * vec4(position, 1.0);
  local = position.xz * 2.0;
  // A blob is a few units across: its fog is taken per vertex (see VERTEX_FOG above).
  vec3 fromEye = world.xyz - cameraPosition;
  float clear = exp2(-min(fogK * dot(fromEye, fromEye), 100.0));
  strength = tint.a * clear;
  gl_Position = viewProjection * world;
}
)";

const char* const kBlobFragment = R"(
in vec2 local;
in float strength;
out vec4 colour;
void main() {
  float edge = 1.0 - smoothstep(0.35, 1.0, length(local));
  colour = vec4(0.0, 0.0, 0.0, edge * strength);
}
)";

// Showing an off-screen target: a full-screen triangle with texture coordinates 0..1 on screen.
const char* const kPresentVertex = R"(
out vec2 uv;
void main() {
  uv = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  gl_Position = vec4(uv * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kPresentFragment = R"(
in vec2 uv;
out vec4 colour;
uniform sampler2D image;
void main() { colour = vec4(texture(image, uv).rgb, 1.0); }
)";

// Edge smoothing after the frame is drawn: where the four diagonal neighbours' brightness differs
// enough from the pixel's, the colour is blended along the edge those differences point across
// (the gradient turned a quarter), from two filtered taps a short way along it on either side.
// Flat areas keep their pixel. A software rasteriser runs both sides of the branch for a block of
// pixels if one of them needs it, so the taps are kept few: two wider taps at the edge's ends cost
// an eighth more of a High frame, for a difference hard to see.
const char* const kSmoothEdgesFragment = R"(
in vec2 uv;
out vec4 colour;
uniform sampler2D image;
uniform vec2 texel;  // one pixel in texture coordinates
const vec3 kLuma = vec3(0.299, 0.587, 0.114);
const float kContrastFloor = 1.0 / 24.0;  // below: an even area, even in the dark
const float kContrastShare = 1.0 / 8.0;   // of the brightest neighbour: an edge worth smoothing
const float kSpanPixels = 8.0;            // the farthest a tap reaches along the edge
// The neighbourhood is read texel by texel: an unfiltered fetch costs a software rasteriser far
// less than a filtered one, and every pixel pays for these five.
ivec2 last;
float Luma(ivec2 at) { return dot(texelFetch(image, clamp(at, ivec2(0), last), 0).rgb, kLuma); }
void main() {
  ivec2 size = textureSize(image, 0);
  last = size - 1;
  ivec2 at = min(ivec2(uv * vec2(size)), last);
  vec3 middle = texelFetch(image, at, 0).rgb;
  float m = dot(middle, kLuma);
  float nw = Luma(at + ivec2(-1, 1));
  float ne = Luma(at + ivec2(1, 1));
  float sw = Luma(at + ivec2(-1, -1));
  float se = Luma(at + ivec2(1, -1));
  float lowest = min(m, min(min(nw, ne), min(sw, se)));
  float highest = max(m, max(max(nw, ne), max(sw, se)));
  if (highest - lowest < max(kContrastFloor, highest * kContrastShare)) {
    colour = vec4(middle, 1.0);
    return;
  }
  vec2 along = vec2((sw + se) - (nw + ne), (ne + se) - (nw + sw));  // across the gradient
  // The shorter component scales the step to about a pixel; a small floor keeps noise from
  // stretching it on faint edges.
  float floorShare = max((nw + ne + sw + se) * (0.25 / 8.0), 1.0 / 128.0);
  float scale = 1.0 / (min(abs(along.x), abs(along.y)) + floorShare);
  along = clamp(along * scale, vec2(-kSpanPixels), vec2(kSpanPixels)) * texel;
  colour = vec4(0.5 * (texture(image, uv - along / 6.0).rgb + texture(image, uv + along / 6.0).rgb), 1.0);
}
)";

}  // namespace engine::render::detail::shaders
