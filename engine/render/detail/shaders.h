// GLSL sources of the renderer's passes, in the subset GLSL 330 core and GLSL ES 300 share, without
// their version line (Program::Build puts gl_api.h's kShaderHeader first).
//
// Vertex attributes shared by the mesh passes: 0 position, 1 normal, and per instance 2..5 the
// model matrix columns, 6 the colour (see instance_batch.h).
//
// The lit pass comes in variants, chosen by defines put before the source:
//   VERTEX_LIGHTING  Lambert + ambient per vertex, only fog per pixel. On a software rasteriser
//                    the pixel work is the frame's cost; flat faces lose nothing by it.
//   VERTEX_FOG       with VERTEX_LIGHTING: the fog too is worked out per vertex, so a pixel only
//                    writes its interpolated colour. Across a large face (a ground plane) the
//                    fog then follows its corners rather than each pixel's distance.
//   (none)           Lambert + ambient + specular per pixel.
//   SHADOW_MAP       per pixel, and the directional light's shadow map (implies per pixel).
#pragma once

namespace engine::render::detail::shaders {

extern const char* const kSkyVertex;
// The sky's colour function, put before the source of the stage that uses it.
extern const char* const kSkyColour;
extern const char* const kSkyFragment;  // needs kSkyColour
// The sky drawn as a grid of SKY_CELLS x SKY_CELLS cells coloured per vertex (no vertex
// attributes: gl_VertexID places it; two triangles a cell).
extern const char* const kSkyGridVertex;  // needs kSkyColour and SKY_CELLS defined
extern const char* const kSkyGridFragment;
inline constexpr int kSkyGridCells = 12;
extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kBlobVertex;
extern const char* const kBlobFragment;
extern const char* const kPresentVertex;
extern const char* const kPresentFragment;
extern const char* const kSmoothEdgesFragment;  // with kPresentVertex: the frame with its edges smoothed

}  // namespace engine::render::detail::shaders
