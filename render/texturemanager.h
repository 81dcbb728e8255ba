// The texture cache: every texture by name (without folder and extension),
// loaded from ".\data\textures\" the first time its name is asked for. A
// texture that cannot be loaded is reported once and replaced by the tile
// texture under its name. Emptied whenever a game state is left.
#pragma once

#include <string>

#include "platform/direct3d9.h"
#include "render/namedcache.h"

class CTextureManager {
 public:
  static CTextureManager& getinstance();

  // ".\data\textures\<name>.dds".
  IDirect3DTexture9* gettexture(const std::string& name);
  // ".\data\textures\<name>.tga", with the same ".dds" tile fallback.
  IDirect3DTexture9* gettexturetga(const std::string& name);
  // ".\data\characters\<character>\<character><suffix>.dds", cached under
  // character + suffix, with the same tile fallback.
  IDirect3DTexture9* getCharacterTexture(const std::string& character, const std::string& suffix);
  void releaseall() { textures.releaseall(); }
  size_t size() const { return textures.size(); }

  static constexpr const char* fallbackpath = ".\\data\\textures\\tiles.dds";

 private:
  IDirect3DTexture9* load(const std::string& name, const std::string& path);
  static void releasetexture(IDirect3DTexture9* texture) { texture->Release(); }
  TNamedCache<IDirect3DTexture9, releasetexture> textures;
};
