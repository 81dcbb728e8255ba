// One agent's instance of a character: the animation library's model of the
// character's core model, driven by the game's mixer, with its render-mesh
// record (the core model's skinned mesh, the skin name and one material with
// the skin's diffuse, normal and specular textures) and the skinned draw.
#pragma once

#include <cal3d/model.h>

#include <string>
#include <vector>

#include "characters/calmixer.h"
#include "characters/skinbounds.h"
#include "world/meshinstance.h"

class CCharacterCoreModel;

class CCharacterModel : public CalModel {
 public:
  // The most bones one group's palette may upload.
  static constexpr size_t maxpalette = 55;

  // Skin "standard"; the game's mixer installed in place of the library's.
  explicit CCharacterModel(CCharacterCoreModel* core);
  CCharacterModel(const CCharacterModel&) = delete;
  CCharacterModel& operator=(const CCharacterModel&) = delete;

  mossvale::CalMixer* getmixer() const { return mixer; }
  CCharacterCoreModel* getcoremodel() const { return coremodel; }

  // Switches the first material's textures to the skin and stores its name.
  // The minion knows "standard", "statue", "dead", "red_glow", "green_glow",
  // "boss_angry" and "boss_weak" and refuses others; other characters accept
  // every name and only "standard" changes a texture.
  bool setSkin(const std::string& skin);
  const std::string& getskin() const { return meshinstance.skin; }

  // Inside a pass the caller has begun: "world", then per group of the
  // skinned mesh its bone palette, its textures, a commit and the draw.
  void render(const D3DXMATRIX& world);
  // The floats of a group's palette: per bone its transform's nine elements
  // in the library's order, then its translation in bone space. False (and
  // nothing) for a palette longer than maxpalette or a bone the skeleton lacks.
  bool bonepalette(size_t group, std::vector<float>* floats);
  // The model-space box (before the character scale and the world matrix)
  // that holds every vertex drawn in the current pose; false when the mesh
  // gives no such bound.
  bool posedbounds(D3DXVECTOR3* low, D3DXVECTOR3* high);

  TMeshInstance meshinstance;

 private:
  CCharacterCoreModel* coremodel;
  mossvale::CalMixer* mixer;
  // Groups whose palette was refused, reported once each.
  std::vector<bool> refused;
  // The bones' boxes of the mesh they were made from.
  const CStaticMesh* boxedmesh = nullptr;
  TSkinBoxes skin;
  // The bones' placements of the pose being bounded, room kept from frame to frame.
  std::vector<TBonePlacement> placements;
};
