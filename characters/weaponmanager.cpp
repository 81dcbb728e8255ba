#include "characters/weaponmanager.h"

CWeaponManager& CWeaponManager::getinstance() {
  static CWeaponManager instance;
  return instance;
}
