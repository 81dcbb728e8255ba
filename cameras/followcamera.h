// The five cameras that follow the heroine from behind and turn with the mouse
// or right stick: free (0), combat (1), not-so-free (2), buried (4) and roller
// (9). They share one update, driven by a row of tuning each: turn by the
// input, look at a point above her, place the eye behind it, drift back behind
// her when left alone, keep the eye out of walls, smooth the eye, and tell her
// controller which way is left. Blends are per update; only the input turns
// scale with the frame time.
#pragma once

#include "cameras/gamecamera.h"

// When the eye drifts back behind the heroine.
enum class TFollowDrift { never, withoutinput, always };
// Whose left vector goes to the heroine's controller, and when.
enum class TFollowHandoff { currentwithinput, ownwithinput, ownalways };

struct TFollowTuning {
  // The roller takes no input: its yaw stays and its pitch is fixed.
  bool takesinput = true;
  float fixedpitch = 0;
  bool yawlimited = false;
  float yawmin = 0, yawmax = 0;
  // A pitch below pitchmin becomes pitchminset, one above pitchmax pitchmaxset.
  float pitchmin = 0, pitchminset = 0, pitchmax = 0, pitchmaxset = 0;
  // The direction is turned into the heroine's orientation (buried, roller).
  bool heroineframe = false;
  // Weight of the old target in the new focus.
  float focusweight = 0.5f;
  // Orbit distance; the free camera keeps its own.
  float distance = 0;
  // The roller places its eye from the point above her, not from the focus.
  bool orbitfromheroine = false;
  TFollowDrift drift = TFollowDrift::withoutinput;
  // Weight of the wanted eye kept when drifting.
  float driftkeep = 0.975f;
  // The drift point is focus - back x her front + rise x her up; the free
  // camera has its own pair for an idle heroine.
  float driftback = 5, driftrise = 1.5f, idledriftback = 5, idledriftrise = 1.5f;
  TFollowHandoff handoff = TFollowHandoff::ownwithinput;
  // Sweeps even when the collision flag is off.
  bool alwayscollide = false;
  // Weight of the old eye in the new eye.
  float eyeweight = 0.4f;
  // upaux leans toward the ground normal keeping upauxkeep of the old one;
  // otherwise it is (0, 1, 0).
  bool leanstoground = false;
  float upauxkeep = 1;
};

extern const TFollowTuning freetuning, combattuning, notsofreetuning, buriedtuning, rollertuning;

class CameraFollow : public GameCamera {
 public:
  explicit CameraFollow(const TFollowTuning& tuning) : tuning(tuning) {}
  void update(float dt) override;

 protected:
  // The orbit distance of this update.
  virtual float orbitdistance() { return tuning.distance; }

  const TFollowTuning& tuning;
};

class CameraFree : public CameraFollow {
 public:
  CameraFree() : CameraFollow(freetuning) {}

  // Millisecond clock reading since which the heroine has stood idle; 0 lets the camera close in at once.
  uint32_t idlestart = 0;
  // Opens toward 5 while she moves, closes toward 2.5 after 3.5 s of standing still.
  float distance = 5;

 protected:
  float orbitdistance() override;
};

class CameraCombat : public CameraFollow {
 public:
  CameraCombat() : CameraFollow(combattuning) {}
};

class CameraNotSoFree : public CameraFollow {
 public:
  CameraNotSoFree() : CameraFollow(notsofreetuning) {}
};

class CameraBuried : public CameraFollow {
 public:
  CameraBuried() : CameraFollow(buriedtuning) {}
};

class CameraRoller : public CameraFollow {
 public:
  CameraRoller() : CameraFollow(rollertuning) {}
};
