// Placeholder for the collision-mesh cache, which the meshes-and-scene issue builds: nothing
// is cached yet, so releasing has nothing to free.
#pragma once

class CLogicMeshManager {
 public:
  static CLogicMeshManager& getinstance() {
    static CLogicMeshManager instance;
    return instance;
  }
  // Placeholder: frees every cached entry once there are any.
  void releaseall() {}
};
