// The loading screen "loading": shown for one frame, after which its update
// turns the level index into the next switch. Before a level it shows the
// chapter image of the input in use with the level's caption over it; before
// the menus, the intro and the ending, the plain loading image.
#pragma once

#include <string>

#include "app/gamestate.h"
#include "platform/d3dx.h"

class GSLoading : public GameState {
 public:
  // The screen that a level index leads to: -1 the menus, 0 the intro, 1 to 6
  // a level, 7 or more the ending.
  static std::string nextstate(int level);
  // The caption's texture: "loading_" + the level index.
  static std::string captionname(int level);

  void update(float dt) override;
  void render() override;
  void enter() override;
  void exit() override;

  LPDIRECT3DTEXTURE9 plain = nullptr;
  LPDIRECT3DTEXTURE9 chapterkeyboard = nullptr;
  LPDIRECT3DTEXTURE9 chapterpad = nullptr;
  LPDIRECT3DTEXTURE9 caption = nullptr;
};
