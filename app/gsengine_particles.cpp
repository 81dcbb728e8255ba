// The batch draw of one particle system's live particles through the particle
// manager's quad mesh, one particle record apart.
#include "app/gsengine.h"
#include "render/particlemanager.h"

void GSEngine::drawparticlesystem(size_t index) {
  TParticleManager& manager = TParticleManager::getinstance();
  if (index >= manager.systems.size()) return;
  const TParticleSystem& system = *manager.systems[index];
  if (!system.empty()) manager.drawparticles(system.data(), system.size(), sizeof(TParticle));
}
