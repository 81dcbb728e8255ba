// The intro "intro": its slide show with the "intro" music, which leads to
// the first level.
#pragma once

#include "app/gsslideshowscreen.h"

class GSIntro : public GSSlideShowScreen {
 public:
  GSIntro() : GSSlideShowScreen("intro", "intro") {}

 protected:
  void finish(CStateManager& manager) override;
};
