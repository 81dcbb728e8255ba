/*
 * Keeps the registered screens by name and switches between them, passing each frame's update and
 * render to the current one. A switch to a level, the intro, the ending or the menus usually takes
 * two requests: the first enters the loading screen, and a second one, made while loading is
 * current, enters the target. The level index lives in GSEngine and is set here on the way to the
 * menus, the intro and the ending. The constructor also loads the shared effect and the sounds,
 * and the destructor lets them go.
 */
#include "app/statemanager.h"

#include <cstdlib>

#include "core/debugprint.h"
#include "core/gameparams.h"
#include "app/gsending.h"
#include "app/gsengine.h"
#include "app/gsintro.h"
#include "app/gslevelmenu.h"
#include "app/gsloading.h"
#include "app/gsmainmenu.h"
#include "app/gsstartgame.h"
#include "app/inputmanager.h"
#include "platform/testing/autoplay.h"
#include "render/device.h"
#include "sound/soundmanager.h"

CStateManager::EffectCreator CStateManager::effectcreator = D3DXCreateEffectFromFileA;

namespace {

bool isMenu(const std::string& name) { return name == "main_menu" || name == "level_menu"; }

int& levelindex() { return GSEngine::getinstance().level; }

}  // namespace

CStateManager& CStateManager::getinstance() {
  static CStateManager instance;
  return instance;
}

CStateManager::CStateManager()
    : loadsounds([] { CSoundManager::getinstance().load(); }),
      shutdownsounds([] { CSoundManager::getinstance().shutdown(); }) {
  input = new CInputManager(this);
  registerstate("engine", &GSEngine::getinstance());
  registerstate("main_menu", new GSMainMenu());
  registerstate("loading", new GSLoading());
  registerstate("intro", new GSIntro());
  registerstate("level_menu", new GSLevelMenu());
  registerstate("ending", new GSEnding());
  registerstate("start_game", new GSStartGame());
  effect = nullptr;
  loadeffect();
  // A play script's "screen" line prints where the game is.
  autoplay_setscreen([this] { return current + " level " + std::to_string(levelindex()); });
  // This runs while getinstance is still building the static instance, so the enter reached from
  // here must not call getinstance or screenmanager. input must exist by now, because changestate
  // writes its capture flag.
  changestate("start_game");
  dt = 0;
  cursor[0] = gameparams.width / 2;
  cursor[1] = gameparams.height / 2;
  SetCursorPos(cursor[0], cursor[1]);
  loadsounds();
}

CStateManager::CStateManager(ForTesting)
    : loadsounds([] {}), shutdownsounds([] {}), ownsScreens(false) {
  input = new CInputManager(this);
}

CStateManager::~CStateManager() {
  delete input;
  input = nullptr;
  // The callback holds this manager's address, so it is removed before the manager goes.
  if (ownsScreens) autoplay_setscreen(nullptr);
  // engine is GSEngine's own single instance and was not made with new here, unlike the rest.
  if (ownsScreens)
    for (auto& [name, state] : states)
      if (name != "engine") delete state;
  states.clear();
  if (effect) effect->Release();
  effect = nullptr;
  shutdownsounds();
}

void CStateManager::registerstate(const std::string& name, GameState* state) {
  if (states.count(name)) std::exit(-1);
  states[name] = state;
}

void CStateManager::entercurrent() { states[current]->enter(); }

void CStateManager::exitcurrent() { states[current]->exit(); }

// Leaves the current screen on the way into a level, the intro or the ending:
// the two menus are left together.
void CStateManager::leavecurrent() {
  if (isMenu(current)) {
    states["main_menu"]->exit();
    states["level_menu"]->exit();
  } else if (!current.empty()) {
    exitcurrent();
  }
}

void CStateManager::changestate(const std::string& name) {
  if (!states.count(name)) std::exit(-1);

  if (name == "start_game") {
    current = name;
    entercurrent();
  } else if (isMenu(name)) {
    // Both menus are already entered, so moving between them changes only the name.
    if (isMenu(current)) {
      current = name;
    } else {
      if (!current.empty()) exitcurrent();
      // current still holds the screen just left, which decides whether loading has to come in
      // between.
      if (current != "loading" && current != "start_game") {
        levelindex() = -1;
        current = "loading";
        entercurrent();
      } else {
        current = name;
        states["main_menu"]->enter();
        states["level_menu"]->enter();
      }
    }
  } else if (name == "engine") {
    leavecurrent();
    // From the main menu the first request gives loading, the second gives engine. The level index
    // is left as it is.
    current = current != "loading" ? "loading" : "engine";
    shutdownsounds();
    entercurrent();
  } else if (name == "intro" || name == "ending") {
    leavecurrent();
    if (current != "loading") {
      levelindex() = name == "intro" ? 0 : 7;
      current = "loading";
      entercurrent();
    } else {
      current = name;
      // The sounds must be loaded before the screen is entered, since entering the intro or the
      // ending starts its music.
      loadsounds();
      entercurrent();
    }
  } else if (name == "loading") {
    if (!current.empty()) exitcurrent();
    current = "loading";
    entercurrent();
  } else {
    // Any other registered screen is simply left for the new one.
    if (!current.empty()) exitcurrent();
    current = name;
    entercurrent();
  }

  // Follows the requested name, not current, so the mouse is already captured while loading
  // precedes a level.
  input->capture = name == "engine";
}

void CStateManager::update(float frametime) {
  // Polled first so that the screen sees this frame's input.
  input->poll();
  states[current]->update(frametime);
}

void CStateManager::render() { states[current]->render(); }

void CStateManager::loadeffect() {
  LPD3DXEFFECT created = nullptr;
  LPD3DXBUFFER errors = nullptr;
  // Each answered box leads to another try, so the file can be put right while the box is open.
  while (FAILED(effectcreator(getdevice(), "data\\effects.fxo", nullptr, nullptr, 0, nullptr,
                              &created, &errors))) {
    std::string text = errors ? std::string(static_cast<const char*>(errors->GetBufferPointer()),
                                            errors->GetBufferSize())
                              : std::string("FILE not found?");
    while (!text.empty() && text.back() == '\0') text.pop_back();
    // The box prints its text as one line to the debug output as well.
    int answer = MessageBoxA(nullptr, text.c_str(), "ERROR SHADER COMPILER", MB_OK);
    if (errors) errors->Release();
    errors = nullptr;
    // A box that nobody can see cannot be answered: the loop would never end.
    if (answer == 0) {
      debugprint("The effect file cannot be loaded and no one can be asked to retry; ending.\n");
      std::exit(1);
    }
  }
  if (effect) effect->Release();
  effect = created;
}
