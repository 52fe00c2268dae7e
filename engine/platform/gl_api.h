// The OpenGL the engine draws with; for engine/render and engine/platform only, game code never
// includes it. On the desktop it is OpenGL 3.3 core through libepoxy; built with emscripten it is
// OpenGL ES 3.0, which a browser runs as WebGL 2. One renderer serves both: the few places where
// the two differ call the seams below instead of testing the target themselves.
#pragma once

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <cstdint>

namespace engine::gl {

#if defined(__EMSCRIPTEN__)
inline constexpr bool kEs = true;
#else
inline constexpr bool kEs = false;
#endif

// The first lines of every shader stage, before its defines and its source. GLSL ES has no default
// float precision in fragment shaders and none at all for shadow samplers: everything is high, as
// on the desktop. NO_BORDER_CLAMP tells a shader that lookups beyond a texture's edge clamp to it
// (see ClampToBorder).
inline constexpr const char* kShaderHeader =
    kEs ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n"
          "#define NO_BORDER_CLAMP\n"
        : "#version 330 core\n";
// The GLSL version line Dear ImGui's OpenGL backend is started with.
inline constexpr const char* kImGuiGlslVersion = kEs ? "#version 300 es" : "#version 330 core";

// The context the window asks for: 3.3 core (forward compatible), or ES 3.0.
inline constexpr int kContextMajor = 3;
inline constexpr int kContextMinor = kEs ? 0 : 3;

// The context's version as major * 10 + minor. A browser that gives a context at all gives
// WebGL 2 (the build asks for nothing less), so ES reports what was asked for.
inline int ContextVersion() {
#if defined(__EMSCRIPTEN__)
  return kContextMajor * 10 + kContextMinor;
#else
  return epoxy_gl_version();
#endif
}

// Makes lookups of `target` beyond its edges read `colour`. ES has no border colour: it clamps to
// the edge texels instead and returns false, and the shaders compiled with kShaderHeader test the
// range themselves (NO_BORDER_CLAMP).
inline bool ClampToBorder(GLenum target, const float colour[4]) {
#if defined(__EMSCRIPTEN__)
  (void)colour;
  glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return false;
#else
  glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  glTexParameterfv(target, GL_TEXTURE_BORDER_COLOR, colour);
  return true;
#endif
}

// Draws indices that count from vertex `baseVertex` of the bound buffer. ES 3.0 has no base-vertex
// draws: it returns false and draws nothing, and the caller points its attributes at the base
// vertex and draws with glDrawElements.
inline bool DrawElementsBaseVertex(GLenum mode, GLsizei count, GLenum type, const void* indices,
                                   GLint baseVertex) {
#if defined(__EMSCRIPTEN__)
  (void)mode, (void)count, (void)type, (void)indices, (void)baseVertex;
  return false;
#else
  glDrawElementsBaseVertex(mode, count, type, indices, baseVertex);
  return true;
#endif
}

// Draws `count` runs of vertices in one call where the target can (ES 3.0 has no multi-draw: one
// draw a run there).
inline void MultiDrawArrays(GLenum mode, const GLint* first, const GLsizei* counts, GLsizei count) {
#if defined(__EMSCRIPTEN__)
  for (GLsizei i = 0; i < count; ++i) glDrawArrays(mode, first[i], counts[i]);
#else
  glMultiDrawArrays(mode, first, counts, count);
#endif
}

// GPU timer queries (GL_TIME_ELAPSED), which ES 3.0 lacks (browsers hide the extension): there
// BeginTimer and EndTimer do nothing and the time never becomes available.
inline constexpr bool kHasTimerQueries = !kEs;
inline void BeginTimer(GLuint query) {
#if defined(__EMSCRIPTEN__)
  (void)query;
#else
  glBeginQuery(GL_TIME_ELAPSED, query);
#endif
}
inline void EndTimer() {
#if !defined(__EMSCRIPTEN__)
  glEndQuery(GL_TIME_ELAPSED);
#endif
}
// The nanoseconds a finished query measured.
inline std::uint64_t TimerNanoseconds(GLuint query) {
#if defined(__EMSCRIPTEN__)
  (void)query;
  return 0;
#else
  GLuint64 nanoseconds = 0;
  glGetQueryObjectui64v(query, GL_QUERY_RESULT, &nanoseconds);
  return nanoseconds;
#endif
}

// A texture that takes a copy of the window's picture (glCopyTexSubImage2D). A WebGL 2 canvas has no
// alpha (the page would show through it), and ES copies only into a format with no more channels
// than the source's.
inline constexpr GLenum kWindowCopyFormat = kEs ? GL_RGB8 : GL_RGBA8;
inline constexpr GLenum kWindowCopyChannels = kEs ? GL_RGB : GL_RGBA;

// How long a wait for a fence may block. WebGL 2 allows only a poll (0); a browser paces the
// frames itself, so nothing queues up behind it.
inline constexpr std::uint64_t kFenceWaitLimitNs = kEs ? 0 : 1'000'000'000;

// Makes a one-channel texture's red read as alpha under white. WebGL 2 has no texture swizzle:
// it returns false, and the caller uploads white RGBA pixels with the alpha in them instead.
inline bool SwizzleRedToAlpha(GLenum target) {
#if defined(__EMSCRIPTEN__)
  (void)target;
  return false;
#else
  const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(target, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  return true;
#endif
}

}  // namespace engine::gl
