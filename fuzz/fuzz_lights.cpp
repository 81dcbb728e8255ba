// Feeds any text to the lights reader as level 1's lights file, advances the
// lights, and writes them back where the reader allows it: what is written
// must read back as the same number of lights.
#include <cstdlib>

#include "app/gsengine.h"
#include "fuzzlevel.h"
#include "render/lightmanager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzlevel::enterlevelfolder();
  fuzzlevel::writefile("data/level1/lights.xml", data, size);
  GSEngine::getinstance().level = 1;
  TLightManager& lights = TLightManager::getinstance();
  lights.load();
  for (int frame = 0; frame < 3; ++frame) lights.update(1.0f / 60);
  const size_t count = lights.lights.size();
  if (lights.save()) {
    lights.load();
    if (lights.keepfile || lights.lights.size() != count) std::abort();
  }
  lights.clear();
  return 0;
}
