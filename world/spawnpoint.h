// A place where the world puts a minion or the boss: read from the scene's
// "spawn" elements, owned by the world for the level's length.
#pragma once

#include <string>
#include <vector>

#include "platform/d3dx_math.h"

class Minion;

struct TSpawnPoint {
  D3DXVECTOR3 position;
  // Radians.
  float yaw = 0;
  std::string name;
  // "no" names no path.
  std::string tracker = "no";
  bool canfall = false;
  // The minions made here, in order; the last is the one a dispenser holds.
  std::vector<Minion*> minions;
  // Its minion starts as a statue.
  bool dispen = false;
  // No minion at level load.
  bool noinit = false;
  bool boss = false;
};
