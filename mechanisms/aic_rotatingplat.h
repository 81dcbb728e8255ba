// The rotating platform: quarter turns about its own up axis a second apart,
// with or without a rise or fall while it turns; lowered out of reach by 20
// ("disconnect"), raised back ("connect") and brought back to its starting
// height and yaw. Two gears turn with it, a pillar under it follows its height.
#pragma once

#include <cstdint>

#include "mechanisms/aic_mechanism.h"

class aic_rotatingplat : public aic_mechanism {
 public:
  aic_rotatingplat(float rotationspeed, float liftspeed);
  void init() override;
  // Starts the pause of the rests and measures the height to undo, then the
  // common change.
  void changestate(std::string state) override;

  float rotationspeed;
  float liftspeed;
  float turned = 0;
  float moved = 0;
  float baseheight = 0;
  float baseyaw = 0;
  float elevation = 0;
  // Flipped at every turn start, so turning moves go one way and the other.
  int sign;
  // The first right-turning move keeps the height.
  bool hold = true;
  uint32_t stopstart = 0;
  ControllableObject* gear0 = nullptr;
  ControllableObject* gear1 = nullptr;
  TGameObj* pillar = nullptr;

 protected:
  void bind() override;
  void enter(const std::string& state) override;
  void resetcounters() override;

 private:
  void stoppedstandard();
  void stoppedmoving();
  void rotateleft() { rotate(1); }
  void rotateright() { rotate(-1); }
  void rotateleftandmove() { rotateandmove(1); }
  void rotaterightandmove() { rotateandmove(-1); }
  void reset() { changestate("resetelevation"); }
  void resetelevation();
  void resetrotation();
  void disconnect();
  void connect();

  // This frame's share of the quarter turn, never past it, added to turned.
  float turnstep();
  void rotate(float way);
  void rotateandmove(float way);
  // The gears turned by angle about the platform's up axis through its position.
  void turngears(float angle);
  // The platform, its gears and its pillar moved by v.
  void moveall(const D3DXVECTOR3& v);
  // Moves by 20 along way x up at rate, then changes to next.
  void shift(float way, float rate, const char* next);
};
