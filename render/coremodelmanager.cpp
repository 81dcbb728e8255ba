/*
 * Makes character core models on demand and keeps them by name, so a repeated request skips the
 * load.
 */
#include "render/coremodelmanager.h"

CCoreModelManager& CCoreModelManager::getinstance() {
  static CCoreModelManager instance;
  return instance;
}

CCharacterCoreModel* CCoreModelManager::getcoremodel(const std::string& character) {
  if (models.has(character)) return models.find(character);
  auto* model = new CCharacterCoreModel(character);
  model->load();
  return models.store(character, model);
}
