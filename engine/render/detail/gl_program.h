// A linked GLSL program that deletes itself, and the renderer's GL object wrappers.
#pragma once

#include <glm/glm.hpp>
#include <string_view>
#include <utility>

#include "engine/platform/gl_api.h"

namespace engine::render::detail {

// Owns one GL name; `Delete` is the matching glDelete* call for a single name.
template <void (*Delete)(GLuint)>
class GlName {
 public:
  GlName() = default;
  explicit GlName(GLuint owned) : name(owned) {}
  ~GlName() { Reset(); }
  GlName(GlName&& other) noexcept : name(std::exchange(other.name, 0)) {}
  GlName& operator=(GlName&& other) noexcept {
    if (this != &other) {
      Reset();
      name = std::exchange(other.name, 0);
    }
    return *this;
  }
  GLuint Get() const { return name; }
  explicit operator bool() const { return name != 0; }
  void Reset() {
    if (name) Delete(name);
    name = 0;
  }

 private:
  GLuint name = 0;
};

void DeleteBuffer(GLuint name);
void DeleteVertexArray(GLuint name);
void DeleteTexture(GLuint name);
void DeleteRenderbuffer(GLuint name);
void DeleteFramebuffer(GLuint name);
void DeleteQuery(GLuint name);
void DeleteProgram(GLuint name);

using Buffer = GlName<DeleteBuffer>;
using VertexArray = GlName<DeleteVertexArray>;
using Texture = GlName<DeleteTexture>;
using Renderbuffer = GlName<DeleteRenderbuffer>;
using Framebuffer = GlName<DeleteFramebuffer>;
using Query = GlName<DeleteQuery>;

Buffer MakeBuffer();
VertexArray MakeVertexArray();
Texture MakeTexture();
Renderbuffer MakeRenderbuffer();
Framebuffer MakeFramebuffer();
Query MakeQuery();

class Program {
 public:
  // Compiles and links sources without a version line (gl_api.h's kShaderHeader goes before
  // each); an empty Program (and a "RENDER: ..." error with the driver's log) when
  // the driver rejects the sources.
  static Program Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);

  explicit operator bool() const { return static_cast<bool>(program); }
  void Use() const { glUseProgram(program.Get()); }

  // Setters for the program in use; a name the shader optimised away is ignored.
  void Set(const char* uniform, const glm::mat4& value) const;
  void Set(const char* uniform, glm::vec3 value) const;
  void Set(const char* uniform, glm::vec2 value) const;
  void Set(const char* uniform, float value) const;
  void Set(const char* uniform, int value) const;

 private:
  GLint Location(const char* uniform) const { return glGetUniformLocation(program.Get(), uniform); }
  GlName<DeleteProgram> program;
};

}  // namespace engine::render::detail
