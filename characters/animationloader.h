// Placeholder for the reader of animation lists, which the characters issue
// builds: it holds no core model being filled yet, so reset has nothing to drop.
#pragma once

class AnimationLoader {
 public:
  static AnimationLoader& getinstance();
  // Placeholder: no core model is held yet.
  void reset() {}
};
