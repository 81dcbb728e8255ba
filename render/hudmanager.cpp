#include "render/hudmanager.h"

CHudManager& CHudManager::getinstance() {
  static CHudManager instance;
  return instance;
}

void CHudManager::load() {
  barsshown = tipsshown = rollercoastershown = pauseshown = false;
  tipindex = 0;
  tipcount = 4;
}
