// Feeds any text to the scene loader as level 1's scene file, in a small level
// of its own, then clears the scene and everything it handed to the other
// managers, as the level's unload does.
#include <fstream>

#include "fuzzlevel.h"
#include "tests/support/clearscene.h"
#include "world/scenemanager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzlevel::enterlevelfolder();
  std::ofstream("data/level1/scene.xml", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  CSceneManager& scene = CSceneManager::getinstance();
  scene.load();

  clearscene();
  return 0;
}
