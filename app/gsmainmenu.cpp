/*
 * Builds four buttons on entry, polls them on each update and turns a click into a state switch or
 * the end of the program. The buttons are owned through raw pointers, which update and render
 * dereference unchecked, so enter must have run before either.
 */
#include "app/gsmainmenu.h"

#include <cstdlib>

#include "core/gameparams.h"
#include "app/gsengine.h"
#include "app/menuframe.h"
#include "app/screenmanager.h"
#include "app/statemanager.h"
#include "render/device.h"
#include "render/texturemanager.h"
#include "sound/soundmanager.h"

namespace {

// In 1920 x 1080 terms: x 675, w 512, h 128; y 680, 755, 830 and 905.
constexpr float buttonx = 0.3515625f;
constexpr float buttonw = 0.2666667f;
constexpr float buttonh = 0.1185185f;

}  // namespace

GSMainMenu::~GSMainMenu() { freebuttons(); }

void GSMainMenu::enter() {
  // An entry while already entered (from the loading screen) replaces the buttons.
  freebuttons();
  background = CTextureManager::getinstance().gettexture("main_menu");
  newgame = new TMenuButton("play_game", buttonw, buttonh, buttonx, 0.6296296f, "main_button_newgame_n",
                            "main_button_newgame_h");
  continuegame = new TMenuButton("continue", buttonw, buttonh, buttonx, 0.6990741f, "main_button_continue_n",
                                 "main_button_continue_h");
  chapterselect = new TMenuButton("level_menu", buttonw, buttonh, buttonx, 0.7685185f,
                                  "main_button_chapter_select_n", "main_button_chapter_select_h");
  quit = new TMenuButton("quit", buttonw, buttonh, buttonx, 0.837963f, "main_button_quit_n", "main_button_quit_h");
}

void GSMainMenu::update(float) {
  CStateManager& manager = screenmanager();
  // All four are polled before any is tested. Rows are 75 apart but 128 high, so neighbours
  // overlap by 53; if two report a click, the order of the tests below decides.
  quit->update(manager);
  newgame->update(manager);
  chapterselect->update(manager);
  continuegame->update(manager);

  // Each switch leaves both menus, which frees these buttons: nothing may
  // touch them afterwards.
  if (quit->clicked) {
    CSoundManager::getinstance().playsound("click");
    // The state is left while the device still exists. std::exit then ends the process with status
    // -1 and does not return.
    manager.exitcurrent();
    releasedevice();
    std::exit(-1);
  } else if (newgame->clicked) {
    CSoundManager::getinstance().playsound("click");
    manager.changestate("intro");
  } else if (chapterselect->clicked) {
    CSoundManager::getinstance().playsound("click");
    manager.changestate("level_menu");
  } else if (continuegame->clicked) {
    CSoundManager::getinstance().playsound("click");
    // The saved level is stored before the switch. A new game sets none here, because
    // GSIntro::finish sets level 1.
    GSEngine::getinstance().level = gameparams.savelevel;
    manager.changestate("engine");
  }
}

void GSMainMenu::render() {
  beginmenuframe();
  drawscreenquadfull(background, false);
  quit->draw();
  newgame->draw();
  chapterselect->draw();
  continuegame->draw();
  drawmenucursor(screenmanager());
  endmenuframe();
}

void GSMainMenu::exit() {
  CTextureManager::getinstance().releaseall();
  freebuttons();
}

void GSMainMenu::freebuttons() {
  // Looping over the members' addresses lets each be nulled in place. Deleting null does nothing,
  // so enter, exit and the destructor can all call this, in any order.
  for (TMenuButton** button : {&quit, &newgame, &chapterselect, &continuegame}) {
    delete *button;
    *button = nullptr;
  }
}
