// Placeholder for the texture cache, which the meshes-and-scene issue builds: no
// texture is loaded yet, so releasing has nothing to free.
#pragma once

#include <string>

struct IDirect3DTexture9;

class CTextureManager {
 public:
  static CTextureManager& getinstance() {
    static CTextureManager instance;
    return instance;
  }
  // Placeholder: there are no texture files to read yet.
  IDirect3DTexture9* gettexture(const std::string&) { return nullptr; }
  // Placeholder: frees every cached entry once there are any.
  void releaseall() {}
};
