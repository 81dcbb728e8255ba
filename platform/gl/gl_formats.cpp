/*
 * Maps a Direct3D format to its OpenGL storage, the layout of the bytes uploaded and read, and the
 * channels to read as 1. The fields start at zero or false, so a case sets just what differs, and
 * a format without a case comes back with internal 0.
 */
#include "platform/gl/gl_formats.h"

GLFormat glformatof(D3DFORMAT format) {
  GLFormat f;
  switch (format) {
    case D3DFMT_A8R8G8B8:
      f.internal = GL_RGBA8, f.format = GL_BGRA, f.type = GL_UNSIGNED_BYTE;
      break;
    case D3DFMT_X8R8G8B8:
      // No alpha stored: blending reads the target's alpha as 1, as Direct3D does.
      f.internal = GL_RGB8, f.format = GL_BGRA, f.type = GL_UNSIGNED_BYTE, f.onealpha = true;
      break;
    case D3DFMT_A16B16G16R16:
      f.internal = GL_RGBA16, f.format = GL_RGBA, f.type = GL_UNSIGNED_SHORT;
      break;
    case D3DFMT_R32F:
      f.internal = GL_R32F, f.format = GL_RED, f.type = GL_FLOAT, f.onegreenblue = true, f.onealpha = true;
      break;
    case D3DFMT_DXT1:
      // Blocks have no per-pixel layout, so format and type stay 0 here and in the other DXT
      // cases.
      f.internal = GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, f.compressed = true;
      break;
    case D3DFMT_DXT3:
      f.internal = GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, f.compressed = true;
      break;
    case D3DFMT_DXT5:
      f.internal = GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, f.compressed = true;
      break;
    case D3DFMT_D24S8:
      f.internal = GL_DEPTH24_STENCIL8, f.format = GL_DEPTH_STENCIL, f.type = GL_UNSIGNED_INT_24_8;
      f.depth = f.stencil = true;
      break;
    case D3DFMT_D16:
      f.internal = GL_DEPTH_COMPONENT16, f.format = GL_DEPTH_COMPONENT, f.type = GL_UNSIGNED_SHORT;
      f.depth = true;
      break;
    default:
      break;
  }
  return f;
}
