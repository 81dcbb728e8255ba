// Owns the game's screens, switched by name, the input manager and the one
// compiled effect that every renderer uses.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "app/gamestate.h"
#include "platform/d3dx.h"

class CInputManager;

class CStateManager {
 public:
  // Creates an effect from a file; D3DXCreateEffectFromFileA unless a test replaces it.
  using EffectCreator = HRESULT (*)(LPDIRECT3DDEVICE9, LPCSTR, const D3DXMACRO*, LPD3DXINCLUDE,
                                    DWORD, LPD3DXEFFECTPOOL, LPD3DXEFFECT*, LPD3DXBUFFER*);
  static EffectCreator effectcreator;

  static CStateManager& getinstance();
  ~CStateManager();

  // Adds a screen; a name registered twice ends the process with -1.
  void registerstate(const std::string& name, GameState* state);
  void changestate(const std::string& name);
  void entercurrent();
  void exitcurrent();
  // Leaves the current screen (both menus together), as on the way into a
  // level, the intro or the ending, and as the program's end does.
  void leavecurrent();
  void update(float dt);
  void render();
  void loadeffect();

  std::string current;
  std::map<std::string, GameState*> states;
  LPD3DXEFFECT effect = nullptr;
  CInputManager* input = nullptr;
  int cursor[2] = {0, 0};
  float dt = 0;

  // The sound manager's load and shutdown, as the switch rules call them.
  std::function<void()> loadsounds;
  std::function<void()> shutdownsounds;

  // Builds a manager without the game's screens, effect or sound, for tests:
  // screens registered on it are not owned.
  struct ForTesting {};
  explicit CStateManager(ForTesting);

 private:
  CStateManager();
  bool ownsScreens = true;
};
