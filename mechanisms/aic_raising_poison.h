// The poison of the last level: it rises 140 up its own up axis on command
// and stays at the top.
#pragma once

#include "mechanisms/aic_mechanism.h"

class aic_raising_poison : public aic_mechanism {
 public:
  explicit aic_raising_poison(float speed);
  void init() override;

  float speed;
  float risen = 0;

 protected:
  void enter(const std::string& state) override;

 private:
  void raise();
};
