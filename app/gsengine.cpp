/*
 * Takes a level from loading to leaving. Entering loads the world first and then makes the font,
 * render targets and tuning bars; exit drops them again. Each update polls the controls on both
 * sides of the world's step, and a false answer ends the update at once because the screen has
 * already been switched. The finished flag, when set by then, is turned into the next level index
 * and a screen change as the last act of the update.
 */
#include "app/gsengine.h"

#include "core/gameparams.h"
#include "app/inputmanager.h"
#include "app/statemanager.h"
#include "characters/player.h"
#include "platform/timer.h"
#include "platform/win32.h"
#include "render/device.h"
#include "render/hudmanager.h"
#include "render/texturemanager.h"
#include "scripting/scriptfunctions.h"
#include "sound/soundmanager.h"
#include "world/gameworld.h"

namespace {

// Asks for 1 ms timer resolution for the length of one update, on every path out.
struct FineTimer {
  FineTimer() { timeBeginPeriod(1); }
  ~FineTimer() { timeEndPeriod(1); }
};

// ShowCursor lowers a counter and returns it, and the cursor is hidden only below zero, so a
// single call may not be enough.
void hidecursor() {
  while (ShowCursor(FALSE) >= 0) {
  }
}

}  // namespace

GSEngine& GSEngine::getinstance() {
  static GSEngine instance;
  return instance;
}

GSEngine::GSEngine() : world(&CGameWorld::getinstance()) {}

CStateManager& GSEngine::statemanager() const {
  return testmanager ? *testmanager : CStateManager::getinstance();
}

// Elements 1 and 5 stay empty, so levels 2 and 6 have no kill milestones. In level 4, element 3,
// the third kill maps to enemies_killed_1 and the fifth to enemies_killed_2.
void GSEngine::buildmilestones() {
  milestones.assign(6, {});
  milestones[0] = {{1, "enemies_killed_1"}, {3, "enemies_killed_2"}};
  milestones[2] = {{1, "enemies_killed_1"}, {3, "enemies_killed_2"}, {6, "enemies_killed_3"}, {10, "enemies_killed_4"}};
  milestones[3] = {{3, "enemies_killed_1"}, {5, "enemies_killed_2"}};
  milestones[4] = {{2, "enemies_killed_1"}, {4, "enemies_killed_2"}, {5, "enemies_killed_3"}};
}

void GSEngine::enter() {
  finished = false;
  buildmilestones();
  world->loadlevel();
  createfont();
  createrendertargets();
  noise = CTextureManager::getinstance().gettexture("noise");
  world->mousedeltas[0] = world->mousedeltas[1] = 0;
  starttweakbars();
  createdeferredtargets();
  world->effect = statemanager().effect;
  float w = static_cast<float>(gameparams.width);
  float h = static_cast<float>(gameparams.height);
  // At 1280 by 720 the values start 1/1280, 1/720, 2/1280, 2/720; setsharedparams uploads the
  // first two apart from the last four.
  const float constants[6] = {1 / w, 1 / h, 2 / w, 2 / h, 0.5f / w, 0.5f / h};
  std::copy(constants, constants + 6, rcpframe);
  selectedlight = 0;
  selectedparticlesystem = 0;
  tipslatch = pagelatch = pauselatch = true;
  // The level starts dark; its scripts fade it in.
  scriptfunctions::fadeinstantly(-1);
}

// The statistics and debug text of the frame.
void GSEngine::createfont() {
  releasefont();
  if (FAILED(D3DXCreateFontA(getdevice(), 13, 0, FW_BOLD, 0, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH, "Arial", &font)))
    font = nullptr;
}

void GSEngine::releasefont() {
  if (font) font->Release();
  font = nullptr;
}

void GSEngine::exit() {
  finished = false;
  releasefont();
  stoptweakbars();
  // The bars hold addresses of live values, so they are stopped before the level is unloaded.
  world->unloadlevel();
  releaserendertargets();
  milestones.clear();
}

void GSEngine::update(float dt) {
  FineTimer timer;
  if (skipfirst) {
    skipfirst = false;
    return;
  }
  if (showtweakbars) {
    refreshtweakbars();
    // The free cursor over the bars does not turn the camera.
    statemanager().input->dx = statemanager().input->dy = 0;
  }
  // Leaving for the menus unloads the level: nothing may touch it afterwards.
  if (!runcontrols()) return;
  world->update(dt);
  if (!runcontrols()) return;
  if (finished) {
    // Finishing level 3 gives 4 and goes through loading; finishing level 6 gives 7, which is past
    // the last level and goes to the ending.
    ++level;
    statemanager().changestate(level > 6 ? "ending" : "loading");
  }
}

bool GSEngine::heroinewalks() const {
  if (!world->heroine) return false;
  std::string state = world->heroine->getstate();
  return state == "walk" || state == "luawalk";
}

// Both runs of a frame see the same pressed edge; the latches make each press
// act once.
bool GSEngine::runcontrols() {
  CInputManager& input = *statemanager().input;
  CHudManager& layers = CHudManager::getinstance();
  CSoundManager& sound = CSoundManager::getinstance();

  // On a press the first run closes the latch and toggles the pause; the second run finds it
  // closed and only opens it again, so the pause is not undone within the same update.
  if (input.ispressed(ACTION_PAUSE)) {
    if (pauselatch) {
      pauselatch = false;
      layers.hidetips();
      sound.pausesound("steps");
      sound.playsound("pause");
      if (!layers.pauseshown) {
        layers.showpause();
      } else {
        layers.hidepause();
        if (heroinewalks()) sound.playsound("steps");
        tipslatch = false;
      }
    } else {
      pauselatch = true;
    }
  }

  if (input.ispressed(ACTION_ACCEPT) && layers.pauseshown) {
    statemanager().changestate("main_menu");
    hidecursor();
    return false;
  }

  if (input.ispressed(ACTION_MENU_UP) && !layers.pauseshown) {
    if (tipslatch) {
      tipslatch = false;
      if (!layers.tipsshown) {
        layers.showtips();
        sound.setmusiclevel(0.3f);
        sound.playsound("Paper turn");
        sound.pausesound("steps");
      } else {
        layers.hidetips();
        sound.setmusiclevel(1.0f);
        sound.playsound("Paper shifting");
        if (heroinewalks()) sound.playsound("steps");
      }
    } else {
      tipslatch = true;
    }
  }

  if (layers.tipsshown) {
    // A page turn uses the same scheme: the run that turns closes the latch, and the next run
    // falls through to the last branch, which opens it.
    if (input.ispressed(ACTION_MENU_RIGHT) && pagelatch) {
      layers.nexttip();
      pagelatch = false;
      sound.playsound("Paper rip fast 02, scratch duct tape");
    } else if (input.ispressed(ACTION_MENU_LEFT) && pagelatch) {
      layers.previoustip();
      pagelatch = false;
      sound.playsound("Paper rip fast 02, scratch duct tape");
    } else {
      pagelatch = true;
    }
  }
  return true;
}
