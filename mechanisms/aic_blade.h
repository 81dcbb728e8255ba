// A blade that patrols a tracker path back and forth for ever, spinning as it
// goes and waiting at each knot for the knot's wait.
#pragma once

#include "mechanisms/aic_mechanism.h"
#include "platform/d3dx_math.h"

class TTracker;

class aic_blade : public aic_mechanism {
 public:
  aic_blade(float movespeed, float turnspeed, const std::string& pathname);
  void init() override;

  float movespeed;
  float turnspeed;
  D3DXVECTOR3 waypoint{0, 0, 0};
  std::string pathname;
  TTracker* path = nullptr;
  // A millisecond clock reading; the wait in milliseconds.
  uint32_t lastmovetime = 0;
  float wait = 0;

 protected:
  void bind() override;
  void enter(const std::string& state) override;

 private:
  void nextwaypoint();
  void follow();
};
