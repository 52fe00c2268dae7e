#include "engine/render/detail/shaders.h"

namespace engine::render::detail::shaders {

// A triangle that covers the screen; each pixel turns its position back into a view direction.
const char* const kSkyVertex = R"(#version 330 core
out vec2 ndc;
void main() {
  ndc = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec2 ndc;
out vec4 colour;
uniform mat4 inverseViewProjection;
uniform vec3 cameraPosition;
uniform vec3 skyTop;
uniform vec3 skyHorizon;
uniform vec3 fogColour;
uniform float horizonFog;  // how far the far plane is into the fog, 0..1
uniform vec3 toLight;
uniform vec3 lightColour;
void main() {
  vec4 far = inverseViewProjection * vec4(ndc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - cameraPosition);
  float up = max(dir.y, 0.0);
  vec3 sky = mix(skyHorizon, skyTop, sqrt(up));
  // Near the horizon the sky meets fogged geometry: blend into the fog there.
  sky = mix(sky, fogColour, horizonFog * (1.0 - smoothstep(0.0, 0.25, up)));
  // No pow() with a large exponent: llvmpipe's exp2 returns garbage far below 2^-126.
  float sun = max(dot(dir, toLight), 0.0);
  float halo = sun * sun;
  halo *= halo;
  halo *= halo;
  sky += lightColour * (smoothstep(0.9990, 0.9996, sun) * 0.8 + halo * 0.12);
  colour = vec4(sky, 1.0);
}
)";

const char* const kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in mat4 model;
layout(location = 6) in vec4 tint;
uniform mat4 viewProjection;
uniform mat4 lightViewProjection;
out vec3 worldPosition;
out vec3 worldNormal;
out vec3 albedo;
out vec4 lightSpace;
void main() {
  vec4 world = model * vec4(position, 1.0);
  // For translation * rotation * scale, M * (n / scale^2) has the direction of the inverse
  // transpose's result: three dot products instead of a matrix inverse per vertex.
  vec3 scaleSquared = vec3(dot(model[0].xyz, model[0].xyz), dot(model[1].xyz, model[1].xyz),
                           dot(model[2].xyz, model[2].xyz));
  worldNormal = mat3(model) * (normal / scaleSquared);
  worldPosition = world.xyz;
  albedo = tint.rgb;
  lightSpace = lightViewProjection * world;
  gl_Position = viewProjection * world;
}
)";

const char* const kLitFragment = R"(
// Exponentials stay within a float's normal range (llvmpipe's exp2 breaks beyond it).
float FogAmount(float density, float distance) {
  float d = density * distance;
  return 1.0 - exp(-min(d * d, 60.0));
}
float Shininess(float cosine) {  // cosine^32 by squaring
  float x = cosine * cosine;
  x *= x;
  x *= x;
  x *= x;
  return x * x;
}
in vec3 worldPosition;
in vec3 worldNormal;
in vec3 albedo;
in vec4 lightSpace;
out vec4 colour;
uniform vec3 cameraPosition;
uniform vec3 toLight;
uniform vec3 lightColour;
uniform float specular;
uniform vec3 ambient;
uniform vec3 fogColour;
uniform float fogDensity;
#ifdef SHADOW_MAP
uniform sampler2DShadow shadowMap;
uniform vec2 shadowTexel;
uniform float shadowFadeStart;
uniform float shadowFadeEnd;
float Lit() {
  vec3 p = lightSpace.xyz / lightSpace.w * 0.5 + 0.5;
  float sum = 0.0;
  for (int i = 0; i < 4; ++i) {
    vec2 offset = vec2(float(i & 1), float(i >> 1)) - 0.5;
    sum += texture(shadowMap, vec3(p.xy + offset * shadowTexel, p.z));
  }
  float fade = smoothstep(shadowFadeStart, shadowFadeEnd, distance(worldPosition, cameraPosition));
  return mix(sum * 0.25, 1.0, fade);
}
#else
float Lit() { return 1.0; }
#endif
void main() {
  vec3 n = normalize(worldNormal);
  vec3 toEye = cameraPosition - worldPosition;
  float eyeDistance = length(toEye);
  float diffuse = max(dot(n, toLight), 0.0);
  float lit = diffuse > 0.0 ? Lit() : 0.0;
  // Ambient light from the sky is a little stronger on faces that look up.
  vec3 light = ambient * (0.85 + 0.15 * n.y) + lightColour * diffuse * lit;
  vec3 halfway = normalize(toLight + toEye / eyeDistance);
  vec3 shine = lightColour * (specular * lit * Shininess(max(dot(n, halfway), 0.0)));
  vec3 shaded = albedo * light + shine;
  float fog = FogAmount(fogDensity, eyeDistance);
  colour = vec4(mix(shaded, fogColour, fog), 1.0);
}
)";

const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 2) in mat4 model;
uniform mat4 lightViewProjection;
void main() { gl_Position = lightViewProjection * model * vec4(position, 1.0); }
)";

const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

// A unit plane scaled onto the ground; its alpha falls off from the middle to the rim.
const char* const kBlobVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 2) in mat4 model;
layout(location = 6) in vec4 tint;
uniform mat4 viewProjection;
out vec2 local;
out vec3 worldPosition;
out float strength;
void main() {
  vec4 world = model * vec4(position, 1.0);
  local = position.xz * 2.0;
  worldPosition = world.xyz;
  strength = tint.a;
  gl_Position = viewProjection * world;
}
)";

const char* const kBlobFragment = R"(#version 330 core
in vec2 local;
in vec3 worldPosition;
in float strength;
out vec4 colour;
uniform vec3 cameraPosition;
uniform float fogDensity;
void main() {
  float edge = 1.0 - smoothstep(0.35, 1.0, length(local));
  float d = fogDensity * distance(worldPosition, cameraPosition);
  float fog = 1.0 - exp(-min(d * d, 60.0));
  colour = vec4(0.0, 0.0, 0.0, edge * strength * (1.0 - fog));
}
)";

}  // namespace engine::render::detail::shaders
