// Placeholder for the character core-model cache, which the characters issue builds: nothing
// is cached yet, so releasing has nothing to free.
#pragma once

class CCoreModelManager {
 public:
  static CCoreModelManager& getinstance() {
    static CCoreModelManager instance;
    return instance;
  }
  // Placeholder: frees every cached entry once there are any.
  void releaseall() {}
};
