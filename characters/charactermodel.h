// Placeholder for an agent's animated model, which the characters issue builds
// on the animation library: it only adds up the animation time it is given.
#pragma once

class CCharacterModel {
 public:
  void update(float dt) { animated += dt; }
  float animated = 0;
};
