// The ending "ending": its slide show with the "ending" music, which leads
// back to the menus.
#pragma once

#include "app/gsslideshowscreen.h"

class GSEnding : public GSSlideShowScreen {
 public:
  GSEnding() : GSSlideShowScreen("ending", "ending") {}

 protected:
  void finish(CStateManager& manager) override;
};
