// Feeds any text to the weapons reader as the data set's weapons file, then
// frees what it made: every weapon read, whatever the file held.
#include "characters/weaponmanager.h"
#include "fuzzlevel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzlevel::enterlevelfolder();
  fuzzlevel::writefile("data/common/weapons/weapons.xml", data, size);
  CWeaponManager& weapons = CWeaponManager::getinstance();
  weapons.load();
  weapons.update(1.0f / 60);
  weapons.clear();
  weapons.reports.clear();
  return 0;
}
