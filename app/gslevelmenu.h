// The level menu "level_menu": a background, the title, a button for each of
// the six levels and the back button, with the cursor over them. It is
// entered and left together with the main menu.
#pragma once

#include <vector>

#include "app/gamestate.h"
#include "app/menubutton.h"
#include "platform/d3dx.h"

class GSLevelMenu : public GameState {
 public:
  static constexpr int LEVELS = 6;

  ~GSLevelMenu() override;
  void update(float dt) override;
  void render() override;
  void enter() override;
  void exit() override;

  LPDIRECT3DTEXTURE9 background = nullptr;
  LPDIRECT3DTEXTURE9 title = nullptr;
  std::vector<TMenuButton*> levels;
  TMenuButton* back = nullptr;

 private:
  void freebuttons();
};
