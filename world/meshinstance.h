// The render-mesh record of a placed object: which mesh it draws and with
// which materials. The mesh and the textures belong to their caches.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3dx_math.h"

class CStaticMesh;
struct IDirect3DTexture9;

// One "mat" element; copied by value into the render list. Null textures are absent.
struct TMaterial {
  IDirect3DTexture9* diffuse = nullptr;
  IDirect3DTexture9* diffuse2 = nullptr;
  IDirect3DTexture9* diffuse3 = nullptr;
  IDirect3DTexture9* normal = nullptr;
  IDirect3DTexture9* normal2 = nullptr;
  IDirect3DTexture9* normal3 = nullptr;
  IDirect3DTexture9* lightmap = nullptr;
  IDirect3DTexture9* specular = nullptr;
  bool mix = false;
};

struct TMeshInstance {
  // The scene's "instanceof" attribute.
  std::string meshname;
  // A character's skin name; empty for level objects.
  std::string skin;
  // From the render-mesh cache; not owned.
  CStaticMesh* mesh = nullptr;
  int32_t materialcount = 0;
  // Subset i uses material i; subsets beyond the list use the last one.
  std::vector<TMaterial> materials;
  // The "pivot_dif" of the object's last "boundings" element.
  D3DXVECTOR3 pivotoffset;

  void addmaterial(const TMaterial& material) {
    materials.push_back(material);
    materialcount = static_cast<int32_t>(materials.size());
  }
};
