// What the three slide-show screens (the start, the intro and the ending)
// share: on entry the show of the screen's name starts (with its music, for
// the intro and the ending), accept or pause ends it, and once it has finished
// the next update moves on to the screen that follows.
#pragma once

#include <string>

#include "app/gamestate.h"
#include "render/slideshow.h"

class CStateManager;

class GSSlideShowScreen : public GameState {
 public:
  // music: the track played while the show runs and faded out as it is left;
  // empty for none.
  GSSlideShowScreen(std::string showname, std::string music);
  ~GSSlideShowScreen() override;

  void update(float dt) override;
  void render() override;
  void enter() override;
  void exit() override;

  // Lives from enter to exit.
  SlideShow* show = nullptr;

 protected:
  // The switch once the show has finished.
  virtual void finish(CStateManager& manager) = 0;

 private:
  std::string showname;
  std::string music;
};
