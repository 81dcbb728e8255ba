// The scripted camera (id 5, and an unused second one, id 6). Its eye and its
// look point are each driven by one of three modes: none (stay), a tracker path
// followed at a speed with waits at the knots, or a followed point held for a
// duration. With no mode left, or while the player holds accept or pause, it
// hands back to the free camera.
#pragma once

#include "cameras/gamecamera.h"
#include "cameras/pointtarget.h"

class TTracker;

// The state of one end of the view, eye or look point; both run the same steps.
struct TRail {
  // Not owned: the script manager keeps the paths for the whole level.
  TTracker* tracker = nullptr;
  TPointTarget point;
  bool trackeron = false;
  bool pointon = false;
  // The point is approached, not copied.
  bool smooth = false;
  // Units per second along the path where the knot gives no speed.
  float basespeed = 4;
  float duration = 0;
  // Millisecond clock readings.
  uint32_t pointstart = 0;
  bool pointstarted = false;
  uint32_t waitstart = 0;
  bool waiting = false;

  bool idle() const { return !trackeron && !pointon; }
};

class CameraOnrails : public GameCamera {
 public:
  // Setting one mode of an end clears its other mode.
  void seteyetracker(TTracker* path, bool smooth);
  void setlooktracker(TTracker* path, bool smooth);
  void seteyepoint(const TPointTarget& who, float durationMs, bool smooth);
  void setlookpoint(const TPointTarget& who, float durationMs, bool smooth);
  void seteyebasespeed(float speed) { eyerail.basespeed = speed; }
  void setlookbasespeed(float speed) { lookrail.basespeed = speed; }
  // Every mode off; the next update hands back to the free camera.
  void reset();
  // Back to the free camera, keeping the input as it is.
  void leave();
  void update(float dt) override;

  TRail eyerail;
  TRail lookrail;

 private:
  // What a tracker step did this frame.
  struct TStep {
    enum Kind { moving, waiting, leftknot, ended } kind = ended;
    // moving: the new position.
    D3DXVECTOR3 next;
    // leftknot: the position moved on by one step toward the knot just reached.
    D3DXVECTOR3 movedon;
  };
  static void settracker(TRail& rail, TTracker* path, bool smooth);
  static void setpoint(TRail& rail, const TPointTarget& who, float durationMs, bool smooth);
  static D3DXVECTOR3 pointstep(TRail& rail, const D3DXVECTOR3& from);
  static TStep trackerstep(TRail& rail, const D3DXVECTOR3& from, float dt, bool stopatknot);
  // Leaves when accept or pause is held; true then.
  bool skipped();
  void bothtrackers(float dt);
};
