#include "render/lightmanager.h"

TLightManager& TLightManager::getinstance() {
  static TLightManager instance;
  return instance;
}
