// Placeholder for the particle manager, which the particles issue builds: it
// reads no definitions file yet and keeps the systems that are made through it
// until the level is cleared.
#pragma once

#include <string>
#include <vector>

#include "render/particlesystem.h"

class TParticleManager {
 public:
  static TParticleManager& getinstance();
  ~TParticleManager();

  // Placeholder: remembers the batch size; there is no definitions file to read yet.
  void load(int batch);
  // A new system of that instance name and model type, owned by the manager.
  TParticleSystem* createsystem(const std::string& name, const std::string& type, const D3DXVECTOR3& origin,
                                const D3DXVECTOR3& direction, bool emitting, const std::string& behaviour);
  // Deletes every system.
  void clear();

  int batchsize = 0;
  std::vector<TParticleSystem*> systems;
};
