/*
 * Creates, fills and frees the renderer's GL objects. The delete functions serve as the deleters
 * of the owning wrappers, and the make functions return those wrappers already holding a fresh
 * name. Building a program compiles two stages, links them and hands over the result only if all
 * of that succeeds; otherwise the driver's log is reported and the caller gets an empty program.
 * The uniform setters then write to the program in use, so Use() has to come first.
 */
#include "engine/render/detail/gl_program.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "engine/core/log.h"

namespace engine::render::detail {

// Adapts GL's count-and-array call to the one-name signature GlName needs for its template
// argument.
void DeleteBuffer(GLuint name) { glDeleteBuffers(1, &name); }
void DeleteVertexArray(GLuint name) { glDeleteVertexArrays(1, &name); }
void DeleteTexture(GLuint name) { glDeleteTextures(1, &name); }
void DeleteRenderbuffer(GLuint name) { glDeleteRenderbuffers(1, &name); }
void DeleteFramebuffer(GLuint name) { glDeleteFramebuffers(1, &name); }
void DeleteQuery(GLuint name) { glDeleteQueries(1, &name); }
void DeleteProgram(GLuint name) { glDeleteProgram(name); }

namespace {

template <class Name>
Name Generate(void (*generate)(GLsizei, GLuint*)) {
  // Stays 0 if the call writes nothing, which gives an empty wrapper that deletes nothing.
  GLuint name = 0;
  generate(1, &name);
  return Name(name);
}

std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The length counts the terminating zero and is 0 when there is no log, so at least one byte is
  // kept.
  std::string text(static_cast<std::size_t>(std::max(length, 1)), '\0');
  glGetShaderInfoLog(shader, length, nullptr, text.data());
  return text;
}

std::string ProgramLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::string text(static_cast<std::size_t>(std::max(length, 1)), '\0');
  glGetProgramInfoLog(program, length, nullptr, text.data());
  return text;
}

// 0 when it does not compile.
GLuint Compile(std::string_view name, GLenum stage, std::string_view source) {
  const GLuint shader = glCreateShader(stage);
  // Every stage starts with the dialect's version line and precisions (gl_api.h).
  const char* texts[] = {gl::kShaderHeader, source.data()};
  // -1 marks a zero-terminated text; a string_view need not end in a zero, so its size is passed.
  const GLint lengths[] = {-1, static_cast<GLint>(source.size())};
  glShaderSource(shader, 2, texts, lengths);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    log::Error("RENDER", "shader '", name, "' (", stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
               ") does not compile: ", ShaderLog(shader));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

Buffer MakeBuffer() { return Generate<Buffer>(glGenBuffers); }
VertexArray MakeVertexArray() { return Generate<VertexArray>(glGenVertexArrays); }
Texture MakeTexture() { return Generate<Texture>(glGenTextures); }
Renderbuffer MakeRenderbuffer() { return Generate<Renderbuffer>(glGenRenderbuffers); }
Framebuffer MakeFramebuffer() { return Generate<Framebuffer>(glGenFramebuffers); }
Query MakeQuery() { return Generate<Query>(glGenQueries); }

Program Program::Build(std::string_view name, std::string_view vertexSource,
                       std::string_view fragmentSource) {
  Program result;
  const GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
  // Compiled even if the vertex stage failed, so one run reports the errors of both.
  const GLuint fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  if (vertex && fragment) {
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // A shader still attached outlives its deletion, and with it the driver's copy of its
    // compiled form, which the linked program no longer needs.
    glDetachShader(program, vertex);
    glDetachShader(program, fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) {
      // From here the wrapper owns the program; on the failing path the bare name must be deleted
      // by hand.
      result.program = GlName<DeleteProgram>(program);
    } else {
      log::Error("RENDER", "shader '", name, "' does not link: ", ProgramLog(program));
      glDeleteProgram(program);
    }
  }
  // Needed on every path: if just one stage compiled, its shader still has to be freed.
  if (vertex) glDeleteShader(vertex);
  if (fragment) glDeleteShader(fragment);
  return result;
}

void Program::Set(const char* uniform, const glm::mat4& value) const {
  // No transpose, as glm stores matrices by column, the order GL reads.
  glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}
void Program::Set(const char* uniform, glm::vec3 value) const {
  glUniform3fv(Location(uniform), 1, &value.x);
}
void Program::Set(const char* uniform, glm::vec2 value) const {
  glUniform2fv(Location(uniform), 1, &value.x);
}
void Program::Set(const char* uniform, float value) const { glUniform1f(Location(uniform), value); }
void Program::Set(const char* uniform, int value) const { glUniform1i(Location(uniform), value); }

}  // namespace engine::render::detail
