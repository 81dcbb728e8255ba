#include "app/gslevelmenu.h"

#include <string>

#include "app/gsengine.h"
#include "app/menuframe.h"
#include "app/screenmanager.h"
#include "app/statemanager.h"
#include "platform/win32.h"
#include "render/device.h"
#include "render/texturemanager.h"
#include "sound/soundmanager.h"

GSLevelMenu::~GSLevelMenu() { freebuttons(); }

void GSLevelMenu::enter() {
  // An entry while already entered (from the loading screen) replaces the buttons.
  freebuttons();
  CTextureManager& cache = CTextureManager::getinstance();
  background = cache.gettexture("level_menu");
  title = cache.gettexture("chapter");
  // In 1920 x 1080 terms: x 525, w 1024, h 128, y 260 and then steps of 100.
  for (int i = 1; i <= LEVELS; ++i) {
    const std::string number = std::to_string(i);
    levels.push_back(new TMenuButton("level" + number, 0.5333334f, 0.1185185f, 0.2734375f,
                                     0.2407407f + static_cast<float>(i - 1) * 0.0925926f,
                                     "level_button" + number + "_n", "level_button" + number + "_h"));
  }
  back = new TMenuButton("back", 0.1333333f, 0.1185185f, 0.7864583f, 0.8703704f, "level_button_back_n",
                         "level_button_back_h");
}

void GSLevelMenu::update(float) {
  CStateManager& manager = screenmanager();
  // A switch leaves both menus, which frees these buttons: the update ends there.
  for (size_t i = 0; i < levels.size(); ++i) {
    levels[i]->update(manager);
    if (levels[i]->clicked) {
      CSoundManager::getinstance().playsound("click");
      GSEngine::getinstance().level = static_cast<int>(i) + 1;
      manager.changestate("engine");
      return;
    }
  }
  back->update(manager);
  if (back->clicked) {
    CSoundManager::getinstance().playsound("click");
    // Only the name changes: both menus stay entered, so the update goes on.
    manager.changestate("main_menu");
  }
  POINT cursor;
  if (GetCursorPos(&cursor)) {
    manager.cursor[0] = cursor.x;
    manager.cursor[1] = cursor.y;
  }
}

void GSLevelMenu::render() {
  beginlevelmenuframe();
  drawcolorcorrectedfull(background, "NothingTech");
  // In 1920 x 1080 terms: 310, 45 to 1335, 305.
  drawscreenquad(title, true, 0.1614583f, 0.0416667f, 0.6953125f, 0.2824074f);
  for (const TMenuButton* button : levels) button->draw();
  back->draw();
  drawmenucursor(screenmanager());
  endmenuframe();
}

void GSLevelMenu::exit() {
  CTextureManager::getinstance().releaseall();
  freebuttons();
}

void GSLevelMenu::freebuttons() {
  for (TMenuButton* button : levels) delete button;
  levels.clear();
  delete back;
  back = nullptr;
}
