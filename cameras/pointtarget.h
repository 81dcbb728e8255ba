// A position that the on-rails camera follows, named by a script: the heroine,
// a minion or a level object. It is held by its name and looked up again every
// frame, so a thing removed from the level ends the camera's mode instead of
// being read after it is gone.
#pragma once

#include <string>

#include "platform/d3dx_math.h"

struct TPointTarget {
  enum Kind { PLAYER, MINION, OBJECT };

  // "player" is the heroine; a name that begins "minion" a minion; anything
  // else a scene or controllable object.
  static TPointTarget named(const std::string& who);

  // Where it stands now; false when there is no such thing (any more).
  bool locate(D3DXVECTOR3* position) const;

  Kind kind = PLAYER;
  std::string name;
};
