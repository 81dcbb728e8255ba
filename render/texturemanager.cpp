#include "render/texturemanager.h"

#include "app/debugprint.h"
#include "render/device.h"

namespace {

const char* const folder = ".\\data\\textures\\";
const char* const fallback = ".\\data\\textures\\tiles.dds";

}  // namespace

CTextureManager& CTextureManager::getinstance() {
  static CTextureManager instance;
  return instance;
}

CTextureManager::~CTextureManager() { releaseall(); }

LPDIRECT3DTEXTURE9 CTextureManager::gettexture(const std::string& name) { return get(name, ".dds"); }

LPDIRECT3DTEXTURE9 CTextureManager::gettexturetga(const std::string& name) { return get(name, ".tga"); }

LPDIRECT3DTEXTURE9 CTextureManager::get(const std::string& name, const char* extension) {
  auto found = textures.find(name);
  if (found != textures.end()) return found->second;
  LPDIRECT3DTEXTURE9 texture = nullptr;
  const std::string path = folder + name + extension;
  if (FAILED(D3DXCreateTextureFromFileA(getdevice(), path.c_str(), &texture))) {
    debugprint("Texture " + path + " not found\n");
    texture = nullptr;
    if (FAILED(D3DXCreateTextureFromFileA(getdevice(), fallback, &texture))) texture = nullptr;
  }
  textures[name] = texture;
  return texture;
}

void CTextureManager::releaseall() {
  for (auto& entry : textures)
    if (entry.second) entry.second->Release();
  textures.clear();
}
