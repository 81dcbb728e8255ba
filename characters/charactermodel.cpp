/*
 * Turns an agent's current skeleton pose into what the skinning shader draws. For each group of
 * the skinned mesh, render asks bonepalette for the bone floats, sets them with the textures of
 * material 0, which setSkin fills, and draws the group. posedbounds reads the same bone transforms
 * to box the posed mesh, so the box and the picture agree only when both are taken from the same
 * pose. Without a mesh in meshinstance there is neither a draw nor a box.
 */
#include "characters/charactermodel.h"

#include <cal3d/bone.h>
#include <cal3d/skeleton.h>

#include "core/debugprint.h"
#include "characters/charactercoremodel.h"
#include "platform/d3dx.h"
#include "world/gameworld.h"

// The CalModel base is built before installmixer receives this, but the members declared after
// mixer are not, so the mixer's installation must not reach them.
CCharacterModel::CCharacterModel(CCharacterCoreModel* core)
    : CalModel(core), coremodel(core), mixer(mossvale::installmixer(this)) {
  meshinstance.skin = "standard";
}

bool CCharacterModel::setSkin(const std::string& skin) {
  // Index 0 has to exist before the reference below is taken; the entry stays even when the skin
  // is then refused.
  if (meshinstance.materials.empty()) meshinstance.addmaterial(TMaterial());
  TMaterial& material = meshinstance.materials[0];
  const TCharacterTextures& t = coremodel->textures;
  if (skin == "standard") material.diffuse = t.standard;
  if (coremodel->getname() == "minion") {
    struct Skin {
      const char* name;
      IDirect3DTexture9* diffuse;
      IDirect3DTexture9* specular;
    };
    const Skin skins[] = {{"statue", t.statue, nullptr},
                          {"dead", t.dead, nullptr},
                          {"red_glow", t.redglow, t.redglowspecular},
                          {"green_glow", t.greenglow, t.greenglowspecular},
                          {"boss_angry", t.bossred, t.bossredspecular},
                          {"boss_weak", t.bossstandard, t.bossstandardspecular},
                          {"standard", t.standard, nullptr}};
    const Skin* found = nullptr;
    for (const Skin& s : skins)
      if (skin == s.name) found = &s;
    // Leaves before the name is stored, so getskin still gives the skin that is really shown.
    if (!found) return false;
    material.diffuse = found->diffuse;
    // "statue", "dead" and "standard" leave the specular texture as it was.
    if (found->specular) material.specular = found->specular;
  }
  meshinstance.skin = skin;
  return true;
}

bool CCharacterModel::bonepalette(size_t group, std::vector<float>* floats) {
  floats->clear();
  CStaticMesh* mesh = meshinstance.mesh;
  if (!mesh) return false;
  const std::vector<uint32_t>& palette = mesh->getpalette(group);
  if (group >= refused.size()) refused.resize(group + 1, false);
  // Runs each time the group is asked for but prints only the first time. It also drops the floats
  // of bones already appended, so a bad bone late in the palette never leaves a partial one.
  auto refuse = [&](const std::string& why) {
    if (!refused[group])
      debugprint("Character " + coremodel->getname() + ": group " + std::to_string(group) + " not drawn: " + why +
                 "\n");
    refused[group] = true;
    floats->clear();
    return false;
  };
  if (palette.size() > maxpalette)
    return refuse(std::to_string(palette.size()) + " bones, more than " + std::to_string(maxpalette));
  std::vector<CalBone*>& bones = getSkeleton()->getVectorBone();
  // Twelve floats a bone: a full palette of 55 makes 660.
  floats->reserve(palette.size() * 12);
  for (uint32_t id : palette) {
    if (id >= bones.size()) return refuse("bone " + std::to_string(id) + " is not in the skeleton");
    CalBone* bone = bones[id];
    const CalMatrix& m = bone->getTransformMatrix();
    const CalVector& t = bone->getTranslationBoneSpace();
    floats->insert(floats->end(), {m.dxdx, m.dydx, m.dzdx, m.dxdy, m.dydy, m.dzdy, m.dxdz, m.dydz, m.dzdz, t.x, t.y, t.z});
  }
  return true;
}

bool CCharacterModel::posedbounds(D3DXVECTOR3* low, D3DXVECTOR3* high) {
  CStaticMesh* mesh = meshinstance.mesh;
  if (!mesh) return false;
  // The boxes depend on the mesh and not on the pose, so they are made again only when the mesh
  // pointer changes.
  if (boxedmesh != mesh) {
    skin = skinboxes(*mesh);
    boxedmesh = mesh;
  }
  std::vector<CalBone*>& bones = getSkeleton()->getVectorBone();
  placements.resize(bones.size());
  for (size_t b = 0; b < bones.size(); ++b) {
    // The rows of what bonepalette uploads: the shader's placement of a vertex.
    const CalMatrix& m = bones[b]->getTransformMatrix();
    const CalVector& t = bones[b]->getTranslationBoneSpace();
    // The upload runs dxdx, dydx, dzdx, dxdy and so on, so the first row here is its floats 0, 3
    // and 6 and the second its floats 1, 4 and 7.
    placements[b] = TBonePlacement{{{m.dxdx, m.dxdy, m.dxdz}, {m.dydx, m.dydy, m.dydz}, {m.dzdx, m.dzdy, m.dzdz}},
                                   D3DXVECTOR3(t.x, t.y, t.z)};
  }
  // The leading colons pick the free function; without them the name would find this method.
  return ::posedbounds(skin, placements, low, high);
}

void CCharacterModel::render(const D3DXMATRIX& world) {
  LPD3DXEFFECT effect = CGameWorld::getinstance().effect;
  CStaticMesh* mesh = meshinstance.mesh;
  if (!effect || !mesh) return;
  effect->SetMatrix("world", &world);
  std::vector<float> floats;
  for (size_t g = 0; g < mesh->groups.size(); ++g) {
    // A refused group is left out while the others are still drawn.
    if (!bonepalette(g, &floats)) continue;
    if (!floats.empty()) effect->SetFloatArray("bones", floats.data(), static_cast<UINT>(floats.size()));
    if (!meshinstance.materials.empty()) {
      const TMaterial& material = meshinstance.materials[0];
      if (material.diffuse) effect->SetTexture("diffuse_texture", material.diffuse);
      if (material.normal) effect->SetTexture("normal_texture", material.normal);
      if (material.specular) effect->SetTexture("specular_texture", material.specular);
    }
    // Inside a begun pass, changed parameters reach the device only through this call; without it
    // the group would be drawn with the bones of the one before.
    effect->CommitChanges();
    mesh->drawgroup(g);
  }
}
