#include "sound/soundmanager.h"

CSoundManager& CSoundManager::getinstance() {
  static CSoundManager instance;
  return instance;
}
