// GLSL 330 core sources of the renderer's passes.
//
// Vertex attributes shared by the mesh passes: 0 position, 1 normal, and per instance 2..5 the
// model matrix columns, 6 the colour (see instance_batch.h).
#pragma once

namespace engine::render::detail::shaders {

extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kLitVertex;
extern const char* const kLitFragment;  // compiled twice: with and without SHADOW_MAP
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kBlobVertex;
extern const char* const kBlobFragment;

}  // namespace engine::render::detail::shaders
