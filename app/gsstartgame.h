// The start slide show "start_game", which leads to the menus.
#pragma once

#include "app/gsslideshowscreen.h"

class GSStartGame : public GSSlideShowScreen {
 public:
  GSStartGame() : GSSlideShowScreen("gamestart", "") {}

 protected:
  void finish(CStateManager& manager) override;
};
