// Feeds any bytes to the checks of the animation library's files and, where a
// check lets a file through, to the library's loading behind it from memory, as
// the game loads them: the first byte
// picks skeleton, animation or mesh, the rest is the file. Animations and
// meshes go with the sample flower's skeleton; a loaded mesh is made into the
// skinned mesh file, which must read back.
#include <cal3d/cal3d.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "characters/calfilecheck.h"
#include "characters/calmemoryloader.h"
#include "characters/charactercoremodel.h"
#include "render/dataprovider.h"

// The library's track reader does not free a track whose keyframe fails to
// read: a fault of the library on a file that passes the checks, not the game's.
extern "C" const char* __lsan_default_suppressions() { return "leak:CalLoader::loadCoreTrack\n"; }

namespace {

CalCoreSkeletonPtr sampleskeleton() {
  std::ifstream file(FUZZ_DIR "/calskeleton.csf", std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  std::string why;
  if (!checkskeletonfile(bytes.str(), &why)) std::abort();
  CalCoreSkeletonPtr skeleton = loadcalskeleton(bytes.str());
  if (!skeleton) std::abort();
  return skeleton;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static CalCoreSkeletonPtr skeleton = [] {
    CalLoader::setLoadingMode(LOADER_ROTATE_X_AXIS);
    return sampleskeleton();
  }();
  const int bones = static_cast<int>(skeleton->getVectorCoreBone().size());
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string why;
  switch (data[0] % 3) {
    case 0:
      if (checkskeletonfile(bytes, &why)) loadcalskeleton(bytes);
      break;
    case 1:
      if (checkanimationfile(bytes, bones, &why)) loadcalanimation(bytes, skeleton.get());
      break;
    default: {
      if (!checkmeshfile(bytes, bones, &why)) break;
      CalCoreMeshPtr mesh = loadcalmesh(bytes);
      if (!mesh) break;
      std::vector<unsigned char> made = CCharacterCoreModel::buildSkinnedMesh(mesh.get(), &why);
      if (made.empty()) break;
      CMemoryDataProvider source(made.data(), static_cast<int32_t>(made.size()));
      CStaticMesh skinned;
      if (!skinned.readdata(source)) std::abort();
    }
  }
  return 0;
}
