// The trapdoor: two leaves that slide apart along the hatch object's up axis
// to open and together to close, in whole steps.
#pragma once

#include "mechanisms/aic_mechanism.h"

class aic_hatch : public aic_mechanism {
 public:
  explicit aic_hatch(float speed);
  void init() override;

  float speed;
  float travelled = 0;
  TGameObj* leaf1 = nullptr;
  TGameObj* leaf2 = nullptr;

 protected:
  void bind() override;
  void resetcounters() override { travelled = 0; }

 private:
  void open();
  void close();
  // Leaf 1 by the object's up axis times distance, leaf 2 the other way.
  void slide(float distance);
};
