// Platform B of the linked platforms: it travels sideways between A and C by
// where they stand, under the on-rails camera.
#pragma once

#include "mechanisms/aic_linkedplatform.h"

class aic_platformB : public aic_linkedplatform {
 public:
  aic_platformB();

 protected:
  void premoveentered() override {}
  void moveentered() override;
  void movestarted() override;
  void preidleentered() override;
};
