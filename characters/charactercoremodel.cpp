/*
 * Builds a character's core model from its data folder and makes models from it. The order of the
 * steps in load matters: animations and mesh are checked against the skeleton's bone count, the
 * animation files are named by the list, and the skinned mesh may have to be made from the core
 * mesh. A step that fails reports a line and the rest still run; an animation or mesh that did not
 * load has the id -1.
 */
#include "characters/charactercoremodel.h"

#include <sys/stat.h>

#include <cal3d/coreanimation.h>
#include <cal3d/corebone.h>
#include <cal3d/coremesh.h>
#include <cal3d/coresubmesh.h>
#include <cal3d/coretrack.h>
#include <cal3d/error.h>
#include <cal3d/loader.h>

#include <cstdio>

#include "core/debugprint.h"
#include "core/filereplace.h"
#include "characters/animationloader.h"
#include "characters/calfilecheck.h"
#include "characters/calmemoryloader.h"
#include "characters/calmixer.h"
#include "characters/charactermodel.h"
#include "platform/direct3d9.h"
#include "platform/win32.h"
#include "render/texturemanager.h"

namespace {

// The library keeps just its last error, so this must be called right after the step that failed.
std::string libraryerror() {
  std::string text = CalError::getLastErrorDescription();
  if (!CalError::getLastErrorText().empty()) text += " (" + CalError::getLastErrorText() + ")";
  return text;
}

// The file's bytes; empty when it is missing or empty.
std::string filebytes(const std::string& path) {
  std::string bytes;
  if (FILE* file = win32_fopen(path, "rb")) {
    // Room for the whole file at once, then whatever it holds beyond that.
    struct stat s {};
    if (fstat(fileno(file), &s) == 0 && S_ISREG(s.st_mode) && s.st_size > 0) {
      bytes.resize(static_cast<size_t>(s.st_size));
      // The second resize cuts the string to what was really read, in case the file is shorter
      // than its stated size.
      bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    }
    // Also reads the whole content when the size was unknown or 0.
    char buffer[8192];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), file)) > 0) bytes.append(buffer, n);
    std::fclose(file);
  }
  return bytes;
}

// Gives 0 without a skeleton, and the file checks then refuse any bone index.
int bonecount(CalCoreModel& model) {
  return model.getCoreSkeleton() ? static_cast<int>(model.getCoreSkeleton()->getVectorCoreBone().size()) : 0;
}

}  // namespace

CCharacterCoreModel::CCharacterCoreModel(const std::string& name) : CalCoreModel(name), name(name) {}

CCharacterCoreModel::~CCharacterCoreModel() {
  // The base class still holds the animations here; it lets go of them after this body has run,
  // when their tracks could no longer be reached.
  for (int id = 0; id < getCoreAnimationCount(); ++id) mossvale::freetracks(getCoreAnimation(id));
}

void CCharacterCoreModel::report(const std::string& line) {
  // load returns whether this list is empty, so one reported line is enough to make it false.
  problems.push_back(line);
  debugprint("Character " + name + ": " + line + "\n");
}

// Null means that the name is not listed. A record that is found can still have the id -1, when
// its file did not load. The map keeps ownership of it.
const TAnimInfo* CCharacterCoreModel::findanimation(const std::string& animation) const {
  auto it = animations.find(animation);
  return it == animations.end() ? nullptr : it->second.get();
}

bool CCharacterCoreModel::load() {
  // Clears the lines of an earlier load, so the result speaks for this one alone.
  problems.clear();
  // The characters are made with z up; the game's y is up.
  CalLoader::setLoadingMode(LOADER_ROTATE_X_AXIS);
  loadskeleton();
  AnimationLoader& list = AnimationLoader::getinstance();
  const std::string listpath = ".\\data\\characters\\" + name + "\\" + name + ".xml";
  // After a failure the animations read before the error are still loaded below.
  if (!list.load(this, listpath)) report("animation list " + listpath + " not read: " + list.error);
  loadanimations();
  loadmesh();
  loadskinnedmesh();
  loadtextures();
  return problems.empty();
}

void CCharacterCoreModel::loadskeleton() {
  const std::string path = folder() + name + ".csf";
  const std::string bytes = filebytes(path);
  std::string why;
  if (bytes.empty()) {
    report("skeleton " + path + " not loaded: the file is missing or empty");
  } else if (!checkskeletonfile(bytes, &why)) {
    report("skeleton " + path + " not loaded: " + why);
  } else {
    CalCoreSkeletonPtr skeleton = loadcalskeleton(bytes);
    if (skeleton) {
      // The core model takes its own reference, so the skeleton outlives the local pointer.
      setCoreSkeleton(skeleton.get());
      return;
    }
    report("skeleton " + path + " not loaded: " + libraryerror());
  }
  // A model needs a skeleton: one bone at the origin, which nothing moves.
  auto* skeleton = new CalCoreSkeleton();
  auto* root = new CalCoreBone(name);
  root->setCoreSkeleton(skeleton);
  // A parent of -1 marks a root bone, and the rotations of (0, 0, 0, 1) below are the identity.
  root->setParentId(-1);
  root->setTranslation(CalVector(0, 0, 0));
  root->setRotation(CalQuaternion(0, 0, 0, 1));
  root->setTranslationBoneSpace(CalVector(0, 0, 0));
  root->setRotationBoneSpace(CalQuaternion(0, 0, 0, 1));
  // addCoreBone runs first and returns the index under which the name is then mapped.
  skeleton->mapCoreBoneName(skeleton->addCoreBone(root), name);
  skeleton->calculateState();
  setCoreSkeleton(skeleton);
  // Tells loadanimations to load nothing, since the animations were made for the bones of the real
  // skeleton.
  skeletonmissing = true;
}

void CCharacterCoreModel::loadanimations() {
  for (auto& [animation, info] : animations) {
    // Set before anything can fail, so that each way out of the loop body leaves the record marked
    // as not loaded.
    info->id = -1;
    if (skeletonmissing) continue;
    const std::string path = folder() + animation + ".caf";
    const std::string bytes = filebytes(path);
    std::string why;
    if (bytes.empty()) {
      report("animation " + path + " not loaded: the file is missing or empty");
      continue;
    }
    if (!checkanimationfile(bytes, bonecount(*this), &why)) {
      report("animation " + path + " not loaded: " + why);
      continue;
    }
    CalCoreAnimationPtr loaded = loadcalanimation(bytes, getCoreSkeleton());
    if (loaded) info->id = addCoreAnimation(loaded.get());
    // Covers both a file that the library could not load and an animation that the core model did
    // not accept.
    if (info->id < 0) report("animation " + path + " not loaded: " + libraryerror());
  }
  // One line stands for the whole list, instead of one for each animation.
  if (skeletonmissing && !animations.empty()) report("no animation loaded without the skeleton");
}

void CCharacterCoreModel::loadmesh() {
  const std::string path = folder() + name + ".cmf";
  // Reset before the early returns, so a failed load does not keep an older id.
  meshid = -1;
  const std::string bytes = filebytes(path);
  std::string why;
  if (bytes.empty()) {
    report("mesh " + path + " not loaded: the file is missing or empty");
    return;
  }
  if (!checkmeshfile(bytes, bonecount(*this), &why)) {
    report("mesh " + path + " not loaded: " + why);
    return;
  }
  CalCoreMeshPtr mesh = loadcalmesh(bytes);
  if (mesh) meshid = addCoreMesh(mesh.get());
  if (meshid < 0) report("mesh " + path + " not loaded: " + libraryerror());
}

void CCharacterCoreModel::loadskinnedmesh() {
  // Made even if nothing can be read into it, so createmodel has a mesh object to point at after
  // load.
  skinnedmesh = std::make_unique<CStaticMesh>();
  const std::string path = folder() + name + ".smesh";
  std::string bytes = filebytes(path);
  if (!bytes.empty()) {
    CMemoryDataProvider source(bytes.data(), static_cast<int32_t>(bytes.size()));
    // A file that reads well is used as it is, without being compared with the core mesh. After a
    // change to the .cmf, the .smesh must be removed to be made again.
    if (skinnedmesh->read(source, D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT)) return;
    report("skinned mesh " + path + " not read (" + skinnedmesh->error + "): made again from the mesh");
  }
  // Without a core mesh there is nothing to make it from; loadmesh has already reported why.
  if (meshid < 0) return;
  // Made from the core mesh and used from memory, so a data folder that
  // cannot be written still shows the character.
  std::string why;
  std::vector<unsigned char> made = buildSkinnedMesh(getCoreMesh(meshid), &why);
  if (made.empty()) {
    report("skinned mesh not made: " + why);
    return;
  }
  if (!replacefile(path, std::string(made.begin(), made.end())))
    report("skinned mesh " + path + " not written; it is used from memory");
  // The made bytes go through the same reader as a file's, so both ways give the mesh the same
  // form. The provider is given a pointer into made, which must live until the read is over.
  CMemoryDataProvider source(made.data(), static_cast<int32_t>(made.size()));
  if (!skinnedmesh->read(source, D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT))
    report("skinned mesh made from the mesh not read: " + skinnedmesh->error);
}

void CCharacterCoreModel::loadtextures() {
  CTextureManager& cache = CTextureManager::getinstance();
  TCharacterTextures& t = textures;
  // Starts from an empty set, so textures of an earlier load do not remain.
  t = TCharacterTextures();
  t.standard = cache.getCharacterTexture(name, "_standard");
  t.standardnormal = cache.getCharacterTexture(name, "_standard_n");
  t.standardspecular = cache.getCharacterTexture(name, "_standard_s");
  // The variants below are looked up for the minion alone; for other characters they keep their
  // default values.
  if (name != "minion") return;
  t.statue = cache.getCharacterTexture(name, "_statue");
  t.dead = cache.getCharacterTexture(name, "_dead");
  t.redglow = cache.getCharacterTexture(name, "_red_glow");
  t.redglowspecular = cache.getCharacterTexture(name, "_red_glow_s");
  t.greenglow = cache.getCharacterTexture(name, "_green_glow");
  t.greenglowspecular = cache.getCharacterTexture(name, "_green_glow_s");
  t.bossstandard = cache.getCharacterTexture(name, "_boss_standard");
  t.bossstandardspecular = cache.getCharacterTexture(name, "_boss_standard_s");
  t.bossred = cache.getCharacterTexture(name, "_boss_red");
  t.bossredspecular = cache.getCharacterTexture(name, "_boss_red_s");
}

// The caller receives the new model, and nothing here keeps it. It points at the skinned mesh
// owned by this core model, so the core model must outlive it.
CCharacterModel* CCharacterCoreModel::createmodel() {
  auto* model = new CCharacterModel(this);
  // Without a loaded mesh the model is still made, with no mesh attached.
  if (meshid >= 0) model->attachMesh(meshid);
  model->update(0);
  model->meshinstance.mesh = skinnedmesh.get();
  TMaterial material;
  // A new model begins with the standard textures; the minion's variants are not applied here.
  material.diffuse = textures.standard;
  material.normal = textures.standardnormal;
  material.specular = textures.standardspecular;
  model->meshinstance.addmaterial(material);
  return model;
}
