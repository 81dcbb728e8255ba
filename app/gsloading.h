// The loading screen: shown for one frame, after which its update turns the
// level index into the next switch. Its images come with the screens issue.
#pragma once

#include <string>

#include "app/gamestate.h"

class GSLoading : public GameState {
 public:
  // The screen that a level index leads to: -1 the menus, 0 the intro, 1 to 6
  // a level, 7 or more the ending.
  static std::string nextstate(int level);

  void update(float dt) override;
  void render() override;
  void enter() override {}
  void exit() override {}
};
