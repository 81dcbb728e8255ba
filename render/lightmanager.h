// Placeholder for the light manager, which the lights issue builds: a level
// has no lights yet, so loading, easing and clearing have nothing to act on.
#pragma once

class TLightManager {
 public:
  static TLightManager& getinstance();
  // Placeholder: reads no lights file yet.
  void load() {}
  // Placeholder: no lights to animate yet.
  void update(float) {}
  // Placeholder: no lights to remove yet.
  void clear() {}
};
