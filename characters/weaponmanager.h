// Placeholder for the weapons, which the characters issue builds: no weapons
// file is read yet, so there is nothing in play to update or clear.
#pragma once

class CWeaponManager {
 public:
  static CWeaponManager& getinstance();
  // Placeholder: reads no weapons file yet.
  void load() {}
  // Placeholder: no weapon in play yet.
  void update(float) {}
  // Placeholder: no weapon in play to draw yet (G-buffer or composite technique).
  void render(bool) {}
  // Placeholder: no weapon to delete yet.
  void clear() {}
};
