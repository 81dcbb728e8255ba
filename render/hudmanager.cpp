#include "render/hudmanager.h"

CHudManager& CHudManager::getinstance() {
  static CHudManager instance;
  return instance;
}

void CHudManager::load() {
  barsshown = tipsshown = rollercoastershown = pauseshown = false;
  tipindex = 0;
  tipcount = 4;
  addedbasic = true;
  addedlever = addedcombat = addedother = addedflower = false;
}

void CHudManager::clear() {
  tipcount = 0;
  tipindex = 0;
  addedbasic = addedlever = addedcombat = addedother = addedflower = false;
}

void CHudManager::addtips(bool* added, int32_t count) {
  if (*added) return;
  tipindex = tipcount;
  tipcount += count;
  if (tipindex == tipcount) tipindex = tipcount > 0 ? tipcount - 1 : 0;
  *added = true;
}
