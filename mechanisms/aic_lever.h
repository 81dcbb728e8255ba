// The lever that the heroine kicks: two full turns of its arm and handle, a
// call of the Lua function named like the lever, and a count of its presses.
#pragma once

#include "mechanisms/aic_mechanism.h"

class aic_lever : public aic_mechanism {
 public:
  aic_lever();
  void init() override;
  int gettimespressed() const { return timespressed; }

  int timespressed = 0;
  float turned = 0;
  TGameObj* arm = nullptr;
  TGameObj* handle = nullptr;

 protected:
  void bind() override;
  void enter(const std::string& state) override;
  void resetcounters() override { turned = 0; }

 private:
  void idle();
  void turnarm();
  // Whether the heroine kicks the lever this frame.
  bool kicked() const;
};
