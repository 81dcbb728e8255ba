#include "render/particlemanager.h"

TParticleManager& TParticleManager::getinstance() {
  static TParticleManager instance;
  return instance;
}

TParticleManager::~TParticleManager() { clear(); }

void TParticleManager::load(int batch) { batchsize = batch; }

TParticleSystem* TParticleManager::createsystem(const std::string& name, const std::string& type,
                                                const D3DXVECTOR3& origin, const D3DXVECTOR3&, bool emitting,
                                                const std::string& behaviour) {
  for (TParticleSystem* existing : systems)
    if (existing->name == name) {
      existing->visible = true;
      return existing;
    }
  auto* system = new TParticleSystem();
  system->model = getmodel(type, behaviour);
  system->name = name;
  system->type = type;
  system->origin = origin;
  system->emitting = emitting;
  systems.push_back(system);
  return system;
}

TParticleModel* TParticleManager::getmodel(const std::string& type, const std::string& behaviour) {
  std::unique_ptr<TParticleModel>& model = models[type];
  if (!model) {
    model = std::make_unique<TParticleModel>();
    model->type = type;
    model->behaviour = behaviour;
  }
  return model.get();
}

void TParticleManager::clear() {
  for (TParticleSystem* system : systems) delete system;
  systems.clear();
  models.clear();
}
