// Placeholder for the render-mesh cache, which the meshes-and-scene issue builds: nothing
// is cached yet, so releasing has nothing to free.
#pragma once

class CMeshManager {
 public:
  static CMeshManager& getinstance() {
    static CMeshManager instance;
    return instance;
  }
  // Placeholder: frees every cached entry once there are any.
  void releaseall() {}
};
