// Compiling and linking GLSL programs, and what a linked program reads.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <vector>

struct GLUniform {
  std::string name;  // arrays without their "[0]"
  GLenum type = 0;
  GLint size = 1;    // array elements
  GLint location = -1;
  GLint unit = -1;   // a sampler's texture unit in its program
  unsigned uploaded = 0;  // the serial of the parameter's value last given to the program; 0 none
};

struct GLProgram {
  GLuint name = 0;
  std::vector<GLUniform> uniforms;
  GLint halfpixel = -1;  // the layer's own position uniform, d3d_halfpixel
  GLint fragrows = -1;   // and its row rule of gl_FragCoord, d3d_fragrows
  mutable bool fragrowsinwindow = false;  // the rule now set: the window's, or a texture's
  const GLUniform* find(const std::string& uniform) const;
};

// False with the compiler's or linker's text.
bool compileshader(GLenum stage, const std::string& text, GLuint* shader, std::string* log);
bool linkprogram(GLuint vertex, GLuint fragment, GLProgram* program, std::string* log);
bool issamplertype(GLenum type);
