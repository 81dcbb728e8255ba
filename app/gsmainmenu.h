// The main menu "main_menu": a background and four buttons (new game,
// continue, chapter select, quit) with the cursor over them. It is entered and
// left together with the level menu.
#pragma once

#include "app/gamestate.h"
#include "app/menubutton.h"
#include "platform/d3dx.h"

class GSMainMenu : public GameState {
 public:
  ~GSMainMenu() override;
  void update(float dt) override;
  void render() override;
  void enter() override;
  void exit() override;

  LPDIRECT3DTEXTURE9 background = nullptr;
  TMenuButton* quit = nullptr;
  TMenuButton* newgame = nullptr;
  TMenuButton* chapterselect = nullptr;
  TMenuButton* continuegame = nullptr;

 private:
  void freebuttons();
};
