// The two swinging arms of the workshop: each "start" draws an axis at random
// and swings out along it, or back when it was out; the arms differ only in
// their rates and limits.
#pragma once

#include "mechanisms/aic_mechanism.h"

// One swing state of an arm: its rate in radians per second and its limit.
struct TArmSwing {
  float rate;
  float limit;
};

class aic_arm : public aic_mechanism {
 public:
  void init() override;

  int choice = 0;
  TGameObj* hand = nullptr;
  TGameObj* sphere = nullptr;
  float swung = 0;
  bool togglea = false;
  bool toggleb = false;

 protected:
  // The swings in the order "movea", "backa", "moveb", "backb".
  aic_arm(const char* id, const TArmSwing (&swings)[4]);
  void bind() override;
  void enter(const std::string& state) override;
  void resetcounters() override { swung = 0; }

 private:
  void start();
  void movea() { swingabout(0, false, 1); }
  void backa() { swingabout(1, false, -1); }
  void moveb() { swingabout(2, true, -1); }
  void backb() { swingabout(3, true, 1); }
  // Whole steps of rate x dt in the direction sign, about the arm's up axis
  // (the arm turning too) or its front axis.
  void swingabout(int swing, bool frontaxis, int sign);

  const TArmSwing* swings;
};

class aic_arm1 : public aic_arm {
 public:
  aic_arm1();
};

class aic_arm2 : public aic_arm {
 public:
  aic_arm2();
};
