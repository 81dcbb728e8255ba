// A character loaded once per level from its folder ".\data\characters\<name>\":
// the animation library's core model (skeleton, animations, core mesh) with the
// character's named animations, the skinned render mesh and the textures of
// its skins. Kept by the core-model cache; every agent that shows the
// character gets its own CCharacterModel from createmodel.
#pragma once

#include <cal3d/coremodel.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "render/staticmesh.h"

class CalCoreMesh;
class CCharacterModel;
struct IDirect3DTexture9;

// A named animation of a character's animation list.
struct TAnimInfo {
  // The library's id of the loaded core animation; -1 when its file was not loaded.
  int id = -1;
  std::string name;
  // Seconds.
  float blend_in = 0;
  float blend_out = 0;
};

// The textures of a character's skins. Each character keeps its own: a
// character loaded later does not change the textures of one loaded earlier.
struct TCharacterTextures {
  IDirect3DTexture9* standard = nullptr;
  IDirect3DTexture9* standardnormal = nullptr;
  IDirect3DTexture9* standardspecular = nullptr;
  // The minion's other skins; null for every other character.
  IDirect3DTexture9* statue = nullptr;
  IDirect3DTexture9* dead = nullptr;
  IDirect3DTexture9* redglow = nullptr;
  IDirect3DTexture9* redglowspecular = nullptr;
  IDirect3DTexture9* greenglow = nullptr;
  IDirect3DTexture9* greenglowspecular = nullptr;
  IDirect3DTexture9* bossstandard = nullptr;
  IDirect3DTexture9* bossstandardspecular = nullptr;
  IDirect3DTexture9* bossred = nullptr;
  IDirect3DTexture9* bossredspecular = nullptr;
};

class CCharacterCoreModel : public CalCoreModel {
 public:
  explicit CCharacterCoreModel(const std::string& name);
  ~CCharacterCoreModel();
  CCharacterCoreModel(const CCharacterCoreModel&) = delete;
  CCharacterCoreModel& operator=(const CCharacterCoreModel&) = delete;

  // Skeleton, animation list, animations, core mesh, skinned mesh (built and
  // written when its file is missing, empty or unreadable) and textures. A
  // missing skeleton or mesh is reported; the character then has a stand-in
  // skeleton of one bone and draws nothing. False when anything was missing.
  bool load();
  // A new model of this character (owned by the caller), posed, with the
  // skinned mesh and the standard textures.
  CCharacterModel* createmodel();

  // The bytes of a ".smesh" file for the core mesh; empty, with the reason in
  // error, for a mesh that cannot be expressed (more vertices than 16-bit
  // indices reach, a face that names no vertex of its submesh).
  static std::vector<unsigned char> buildSkinnedMesh(CalCoreMesh* mesh, std::string* error);

  // The record of that animation name, or null.
  const TAnimInfo* findanimation(const std::string& animation) const;
  const std::string& getname() const { return name; }
  std::string folder() const { return "data/characters/" + name + "/"; }

  std::map<std::string, std::unique_ptr<TAnimInfo>> animations;
  int meshid = -1;
  std::unique_ptr<CStaticMesh> skinnedmesh;
  TCharacterTextures textures;
  // What the last load reported, one line each (also sent to the debug output).
  std::vector<std::string> problems;

 private:
  void report(const std::string& line);
  void loadskeleton();
  void loadanimations();
  void loadmesh();
  void loadskinnedmesh();
  void loadtextures();

  std::string name;
  // The skeleton file could not be loaded: a stand-in of one bone is used.
  bool skeletonmissing = false;
};
