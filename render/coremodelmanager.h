// The character core-model cache: every character by name, loaded from its
// folder the first time its name is asked for. Emptied at level unload.
#pragma once

#include <string>

#include "characters/charactercoremodel.h"
#include "render/namedcache.h"

class CCoreModelManager {
 public:
  static CCoreModelManager& getinstance();

  // The cached core model of that character; on the first request it is made
  // and loaded (a load with missing files still gives a usable core model).
  CCharacterCoreModel* getcoremodel(const std::string& character);
  void releaseall() { models.releaseall(); }
  size_t size() const { return models.size(); }

 private:
  TNamedCache<CCharacterCoreModel, deleteresource<CCharacterCoreModel>> models;
};
