// What the cameras read of the level around them: the heroine, the input, the
// frame's mouse offsets, the room centre and the things a script may name as a
// followed point. The world points these at its own when it loads a level;
// tests point them at theirs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/d3dx_math.h"

class CameraSubject;
class CEntidad3D;
class CInputManager;

struct TCameraFeeds {
  // Never null while the cameras run: the manager's stand-in unless the world
  // puts the heroine's agent here.
  CameraSubject* heroine = nullptr;
  // Null: no input at all (no offsets, nothing held, no recent activity).
  CInputManager* input = nullptr;
  // The frame's mouse offsets as the world copies them; null reads the input
  // manager's own.
  const int32_t* mousedx = nullptr;
  const int32_t* mousedy = nullptr;
  // What the counter-attack camera turns toward; null reads as the origin.
  const D3DXVECTOR3* roomcentre = nullptr;
  // The entity of the first minion of that name, or null.
  std::function<const CEntidad3D*(const std::string&)> findminion;
  // The scene object of that name, else the controllable object, or null.
  std::function<const CEntidad3D*(const std::string&)> findobject;
};
