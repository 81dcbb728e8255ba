#include "render/particlemanager.h"

TParticleManager& TParticleManager::getinstance() {
  static TParticleManager instance;
  return instance;
}

TParticleManager::~TParticleManager() { clear(); }

void TParticleManager::load(int batch) { batchsize = batch; }

TParticleSystem* TParticleManager::createsystem(const std::string& name, const std::string& type,
                                                const D3DXVECTOR3& origin, const D3DXVECTOR3&, bool emitting,
                                                const std::string&) {
  auto* system = new TParticleSystem();
  system->name = name;
  system->type = type;
  system->origin = origin;
  system->emitting = emitting;
  systems.push_back(system);
  return system;
}

void TParticleManager::clear() {
  for (TParticleSystem* system : systems) delete system;
  systems.clear();
}
