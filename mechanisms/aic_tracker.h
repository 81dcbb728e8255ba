// The path-following controller that scripts attach with settracker: along a
// tracker path knot by knot (mode 0), or keeping a target up to date: a point
// that alternates with home (mode 1) or another object (mode 2).
#pragma once

#include <cstdint>

#include "platform/d3dx_math.h"
#include "world/aicontroller.h"

class CEntidad3D;
class TTracker;

class aic_tracker : public aicontroller {
 public:
  enum TMode : int32_t { PATH = 0, POINT = 1, OBJECT = 2 };

  aic_tracker(const D3DXVECTOR3& destination, int32_t value, bool turn);
  aic_tracker(CEntidad3D* followed, bool turn);
  // Sets the path's passes and steps it onto its first knot.
  aic_tracker(TTracker* path, int32_t passes, bool turn);

  void init() override;
  // Entering "nextwpt" along a path starts the wait of the current knot.
  void changestate(std::string state) override;

  int32_t mode = PATH;
  D3DXVECTOR3 target{0, 0, 0};
  TTracker* path = nullptr;
  D3DXVECTOR3 destination{0, 0, 0};
  D3DXVECTOR3 home{0, 0, 0};
  int32_t value = 0;
  CEntidad3D* followed = nullptr;
  bool turn = false;
  // A millisecond clock reading; the wait in milliseconds.
  uint32_t waitstart = 0;
  float waitduration = 0;

 private:
  void stop() {}
  void start();
  void nextwaypoint();
  void followpath();
  // The object and its scene twin of the same name, when there is one.
  void moveto(const D3DXVECTOR3& position, float angle);
};
