// Placeholder for the camera manager, which the cameras issue builds: a level
// has no cameras yet, so its load, frame and clear have nothing to act on.
#pragma once

class CameraManager {
 public:
  static CameraManager& getinstance();
  // Placeholder: builds no cameras yet.
  void init() {}
  // Placeholder: no camera to move yet.
  void update(float) {}
  // Placeholder: no camera to delete yet.
  void clear() {}
};
