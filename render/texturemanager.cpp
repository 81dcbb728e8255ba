#include "render/texturemanager.h"

#include "core/debugprint.h"
#include "platform/d3dx.h"
#include "render/device.h"

CTextureManager& CTextureManager::getinstance() {
  static CTextureManager instance;
  return instance;
}

IDirect3DTexture9* CTextureManager::gettexture(const std::string& name) {
  return load(name, ".\\data\\textures\\" + name + ".dds");
}

IDirect3DTexture9* CTextureManager::gettexturetga(const std::string& name) {
  return load(name, ".\\data\\textures\\" + name + ".tga");
}

IDirect3DTexture9* CTextureManager::getCharacterTexture(const std::string& character, const std::string& suffix) {
  return load(character + suffix, ".\\data\\characters\\" + character + "\\" + character + suffix + ".dds");
}

IDirect3DTexture9* CTextureManager::load(const std::string& name, const std::string& path) {
  if (textures.has(name)) return textures.find(name);
  IDirect3DTexture9* texture = nullptr;
  HRESULT result = D3DXCreateTextureFromFileA(getdevice(), path.c_str(), &texture);
  if (FAILED(result)) {
    // A file that is there but cannot be read has had its reason printed.
    if (result == D3DERR_NOTFOUND) debugprint("Texture " + path + " not found\n");
    texture = nullptr;
    // Without the tile texture either, the name keeps a null texture.
    if (FAILED(D3DXCreateTextureFromFileA(getdevice(), fallbackpath, &texture))) texture = nullptr;
  }
  return textures.store(name, texture);
}
