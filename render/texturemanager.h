// The texture cache: one texture per name (without folder or extension),
// loaded from ".\data\textures\" the first time the name is asked for and
// handed out the same afterwards. A texture that cannot be loaded is replaced
// by the tile texture under its name, so the message about it is written once.
// Every game state's exit and the world's unload empty it.
#pragma once

#include <map>
#include <string>

#include "platform/d3dx.h"

class CTextureManager {
 public:
  static CTextureManager& getinstance();
  CTextureManager() = default;
  ~CTextureManager();
  CTextureManager(const CTextureManager&) = delete;
  CTextureManager& operator=(const CTextureManager&) = delete;

  // name + ".dds"
  LPDIRECT3DTEXTURE9 gettexture(const std::string& name);
  // name + ".tga" (slide and HUD images); the fallback is the same ".dds" tile.
  LPDIRECT3DTEXTURE9 gettexturetga(const std::string& name);
  // Releases every cached texture and empties the cache.
  void releaseall();

  // Name to texture; a name whose file and fallback both failed holds null.
  std::map<std::string, LPDIRECT3DTEXTURE9> textures;

 private:
  LPDIRECT3DTEXTURE9 get(const std::string& name, const char* extension);
};
