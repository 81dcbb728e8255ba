/*
 * Compiles GLSL stages, links two of them into a program and records the uniforms that program
 * really uses. Shaders from compileshader go to linkprogram, which fills the table that find later
 * searches by name. Both report failure by returning false with a log text, after deleting the
 * object they made.
 */
#include "platform/gl/gl_program.h"

const GLUniform* GLProgram::find(const std::string& uniform) const {
  for (const GLUniform& u : uniforms)
    if (u.name == uniform) return &u;
  return nullptr;
}

namespace {
// The compiler's or linker's text of a shader or program.
template <typename Length, typename Read>
std::string infolog(GLuint object, Length length, Read read, const char* none) {
  GLint size = 0;
  // The length OpenGL reports includes the closing null, which the loop below strips along with
  // any others.
  length(object, GL_INFO_LOG_LENGTH, &size);
  std::string text(static_cast<size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) read(object, size, nullptr, text.data());
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text.empty() ? std::string(none) : text;
}
}  // namespace

bool compileshader(GLenum stage, const std::string& text, GLuint* shader, std::string* log) {
  GLuint s = glCreateShader(stage);
  const char* source = text.c_str();
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = GL_FALSE;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    *log = infolog(s, glGetShaderiv, glGetShaderInfoLog, "the compiler gave no reason");
    // On failure *shader is left as it was; on success the caller owns the new shader.
    glDeleteShader(s);
    return false;
  }
  *shader = s;
  return true;
}

bool issamplertype(GLenum type) {
  switch (type) {
    case GL_SAMPLER_1D:
    case GL_SAMPLER_2D:
    case GL_SAMPLER_3D:
    case GL_SAMPLER_CUBE:
    case GL_SAMPLER_2D_SHADOW:
      return true;
    default:
      return false;
  }
}

bool linkprogram(GLuint vertex, GLuint fragment, GLProgram* program, std::string* log) {
  GLuint p = glCreateProgram();
  glAttachShader(p, vertex);
  glAttachShader(p, fragment);
  glLinkProgram(p);
  // The linked program keeps its own executable, so the shaders can go. Detaching before the
  // status check covers failure too.
  glDetachShader(p, vertex);
  glDetachShader(p, fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    *log = infolog(p, glGetProgramiv, glGetProgramInfoLog, "the linker gave no reason");
    glDeleteProgram(p);
    return false;
  }
  program->name = p;
  program->uniforms.clear();
  GLint count = 0, longest = 0;
  glGetProgramiv(p, GL_ACTIVE_UNIFORMS, &count);
  glGetProgramiv(p, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
  std::vector<char> name(static_cast<size_t>(longest > 0 ? longest : 1) + 1);
  for (GLint i = 0; i < count; ++i) {
    GLsizei length = 0;
    GLUniform u;
    glGetActiveUniform(p, static_cast<GLuint>(i), static_cast<GLsizei>(name.size()), &length, &u.size,
                       &u.type, name.data());
    // Uses the length returned, because the buffer is shared and may still hold the tail of a
    // longer name.
    u.name.assign(name.data(), static_cast<size_t>(length));
    u.location = glGetUniformLocation(p, u.name.c_str());
    if (u.location < 0) continue;  // a member of a uniform block
    // Runs after the location query, so "c[0]" is stored as "c" and callers can find an array by
    // its plain name.
    if (u.name.size() > 3 && u.name.compare(u.name.size() - 3, 3, "[0]") == 0) u.name.resize(u.name.size() - 3);
    // The layer's own uniforms stay out of the list, so find does not return them.
    if (u.name == "d3d_halfpixel") {
      program->halfpixel = u.location;
      continue;
    }
    if (u.name == "d3d_fragrows") {
      // Rows as they are, for a texture, until the window is drawn into.
      program->fragrows = u.location;
      glProgramUniform2f(p, u.location, 0.0f, 1.0f);
      continue;
    }
    program->uniforms.push_back(u);
  }
  return true;
}
