// How each Direct3D format is stored, uploaded and read in OpenGL.
#pragma once

#include <epoxy/gl.h>

#include "platform/direct3d9.h"

struct GLFormat {
  GLenum internal = 0;     // storage
  GLenum format = 0;       // of uploaded and read bytes
  GLenum type = 0;
  bool compressed = false;
  bool depth = false;
  bool stencil = false;
  // Channels that Direct3D reads as 1 because the format lacks them.
  bool onegreenblue = false;
  bool onealpha = false;
};

// Internal 0 for formats OpenGL cannot hold.
GLFormat glformatof(D3DFORMAT format);
