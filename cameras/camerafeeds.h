// What the cameras read of the level around them: the heroine, the input, the
// frame's mouse offsets, the room centre and the things a script may name as a
// followed point. Each left empty reads the world's own; tests point them at
// theirs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/d3dx_math.h"

class CameraSubject;
class CEntidad3D;
class CInputManager;

struct TCameraFeeds {
  // Empty: the world's heroine, or the stand-in at the level's start while the
  // world has none.
  CameraSubject* heroine = nullptr;
  // Empty: the world's input manager; with none at all there is no input (no
  // offsets, nothing held, no recent activity).
  CInputManager* input = nullptr;
  // Empty: the world's copy of the frame's mouse offsets.
  const int32_t* mousedx = nullptr;
  const int32_t* mousedy = nullptr;
  // Empty: the world's room centre, which the counter-attack camera turns toward.
  const D3DXVECTOR3* roomcentre = nullptr;
  // Empty: the first of the world's minions with that name. Null when there is none.
  std::function<const CEntidad3D*(const std::string&)> findminion;
  // Empty: the scene object of that name, else the controllable object. Null when there is none.
  std::function<const CEntidad3D*(const std::string&)> findobject;
};
