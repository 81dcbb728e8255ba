#include "world/scenemanager.h"

#include "world/gameobj.h"

CSceneManager& CSceneManager::getinstance() {
  static CSceneManager instance;
  return instance;
}

CSceneManager::~CSceneManager() { clear(); }

void CSceneManager::clear() {
  for (auto& [name, object] : objects) delete object;
  objects.clear();
  // The logic geometry classes come with the scene loader; nothing can be put here yet.
  terrain.clear();
  navigation.clear();
}
