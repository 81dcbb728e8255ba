// Placeholder for the particle manager, which the particles issue builds: it
// reads no definitions file yet and keeps the systems that are made through it
// until the level is cleared.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "render/particlesystem.h"

class TParticleManager {
 public:
  static TParticleManager& getinstance();
  ~TParticleManager();

  // Placeholder: remembers the batch size; there is no definitions file to read yet.
  void load(int batch);
  // The model of that type, made with its defaults when there is none yet.
  TParticleModel* getmodel(const std::string& type, const std::string& behaviour);
  // The system of that instance name made visible again, or a new one of that
  // model type, owned by the manager.
  TParticleSystem* createsystem(const std::string& name, const std::string& type, const D3DXVECTOR3& origin,
                                const D3DXVECTOR3& direction, bool emitting, const std::string& behaviour);
  // Deletes every system.
  void clear();

  int batchsize = 0;
  std::vector<TParticleSystem*> systems;
  std::map<std::string, std::unique_ptr<TParticleModel>> models;
};
