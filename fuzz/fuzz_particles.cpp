// Feeds any text to the particle definitions reader as the data set's
// particles file, makes a system of every model it read and steps them, and
// writes the models back: what is written must read back as as many models.
#include <cstdlib>

#include "fuzzlevel.h"
#include "render/particlemanager.h"
#include "render/particlesystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzlevel::enterlevelfolder();
  fuzzlevel::writefile("data/particles.xml", data, size);
  TParticleManager& particles = TParticleManager::getinstance();
  particles.load(64);
  int n = 0;
  for (const auto& entry : particles.models) {
    TParticleSystem* s = particles.createsystem("fuzz" + std::to_string(n++), entry.first, D3DXVECTOR3(0, 0, 0),
                                                D3DXVECTOR3(0, 1, 0), true, entry.second->behaviour);
    for (int frame = 0; frame < 4 && s; ++frame) s->step(1.0f / 30);
  }
  const size_t count = particles.models.size();
  if (particles.save()) {
    particles.clear();
    particles.load(64);
    if (particles.models.size() != count) std::abort();
  }
  particles.clear();
  return 0;
}
