// Placeholder for the ending slide show, which the screens issue builds: a named screen that
// is entered and left by the game flow, draws a blank frame and plays its music.
#pragma once

#include "app/gamestate.h"
#include "render/frame.h"
#include "sound/soundmanager.h"

class GSEnding : public GameState {
 public:
  void update(float) override {}
  void render() override { presentblankframe(); }
  // The screen's music plays while it shows, and fades out as it is left.
  void enter() override { CSoundManager::getinstance().playmusic("ending"); }
  void exit() override { CSoundManager::getinstance().fadeoutmusic("ending"); }
};
