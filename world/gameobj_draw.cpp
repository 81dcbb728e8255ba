// A level object's own part of a scene pass: its world matrix, and per subset
// of its mesh the textures of that subset's material and its glow.
#include "render/staticmesh.h"
#include "world/gameobj.h"
#include "world/gameworld.h"

namespace {

void settexture(LPD3DXEFFECT effect, const char* name, IDirect3DTexture9* texture) {
  if (texture) effect->SetTexture(name, texture);
}

}  // namespace

void TGameObj::draw(bool setupstreams) {
  LPD3DXEFFECT effect = CGameWorld::getinstance().effect;
  TMeshInstance* instance = mesh.get();
  if (!effect || !instance || !instance->mesh) return;
  CStaticMesh* m = instance->mesh;
  effect->SetMatrix("world", &world);
  const std::vector<TMaterial>& materials = instance->materials;
  for (size_t i = 0; i < m->groups.size(); ++i) {
    // An object without materials draws with the textures already on the effect.
    if (!materials.empty()) {
      const TMaterial& material = i < materials.size() ? materials[i] : materials.back();
      settexture(effect, "diffuse_texture", material.diffuse);
      settexture(effect, "normal_texture", material.normal);
      if (mix) {
        settexture(effect, "diffuse_texture2", material.diffuse2);
        settexture(effect, "diffuse_texture3", material.diffuse3);
        settexture(effect, "normal_texture2", material.normal2);
        settexture(effect, "normal_texture3", material.normal3);
      } else {
        settexture(effect, "specular_texture", material.specular);
      }
    }
    effect->SetFloat("field_speed_multiplier", name == "skysphere" ? 0.15f : 1.0f);
    effect->SetFloat("glow_level", glowy && glowon ? glowlevel : 0.0f);
    effect->CommitChanges();
    if (setupstreams) m->drawgroup(i);
    else m->drawgroupnostream(i);
  }
}
