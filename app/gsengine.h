// The screen "engine", in which a level is played. Entering it loads the level
// of the level index, its update runs the pause and tips controls around the
// world's frame and moves on once a script has finished the level, and
// leaving it unloads the level. The level index is the game's place in the
// sequence menus (-1), intro (0), levels 1 to 6, ending (7).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/gamestate.h"
#include "platform/d3dx.h"

class CGameWorld;
class CStateManager;
struct IDirect3DTexture9;

class GSEngine : public GameState {
 public:
  static GSEngine& getinstance();

  void update(float dt) override;
  void render() override;
  void enter() override;
  void exit() override;

  // The state manager that the controls switch screens and read input through.
  CStateManager& statemanager() const;
  // Seam for tests: a manager of their own instead of the game's; null for the game's.
  CStateManager* testmanager = nullptr;

  // Raised by the script function nextroom; acted on at the end of the update.
  bool finished = false;
  // The first update after start-up only clears this.
  bool skipfirst = true;
  // Null when it cannot be made (no device).
  LPD3DXFONT font = nullptr;
  // One per room 0 to 9, read by the warp script functions.
  D3DXVECTOR3 warppoints[10];
  IDirect3DTexture9* noise = nullptr;
  // -1 menus, 0 intro, 1 to 6 the levels, 7 the ending.
  int level = 0;
  bool tipslatch = true;
  bool pauselatch = true;
  bool pagelatch = true;
  // Raised by the script function youwin; nothing acts on it.
  bool youwin = false;
  // 1/width, 1/height, 2/width, 2/height, 0.5/width, 0.5/height.
  float rcpframe[6] = {0, 0, 0, 0, 0, 0};
  // The render draws the HUD while this is set.
  bool hud = true;
  // The tuning bars' selected light and particle system.
  int selectedlight = 0;
  int selectedparticlesystem = 0;
  // Element i: kill count -> Lua function, for level i + 1.
  std::vector<std::map<int32_t, std::string>> milestones;
  CGameWorld* world;

 private:
  GSEngine();
  void buildmilestones();
  // The pause and tips controls; false once they have left the screen.
  bool runcontrols();
  bool heroinewalks() const;
  // The screen's drawing resources, made on entry and released on leaving.
  void createfont();
  void createrendertargets();
  void createdeferredtargets();
  void starttweakbars();
  void stoptweakbars();
  void releasefont();
  void releaserendertargets();
};
