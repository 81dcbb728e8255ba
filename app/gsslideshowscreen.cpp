/*
 * Runs one SlideShow between enter and exit, with optional music. Each update advances the show,
 * hands over to the subclass's finish once it is done, and copies the system cursor into the state
 * manager. render clears to black and draws the show inside its own scene.
 */
#include "app/gsslideshowscreen.h"

#include <utility>

#include "app/inputmanager.h"
#include "app/screenmanager.h"
#include "app/statemanager.h"
#include "platform/win32.h"
#include "render/device.h"
#include "render/texturemanager.h"
#include "sound/soundmanager.h"

GSSlideShowScreen::GSSlideShowScreen(std::string showname, std::string music)
    : showname(std::move(showname)), music(std::move(music)) {}

GSSlideShowScreen::~GSSlideShowScreen() { delete show; }

void GSSlideShowScreen::enter() {
  // A second enter without an exit would otherwise leak the earlier show.
  delete show;
  show = new SlideShow(showname);
  show->reset();
  if (!music.empty()) CSoundManager::getinstance().playmusic(music);
}

void GSSlideShowScreen::update(float dt) {
  if (!show) return;
  CStateManager& manager = screenmanager();
  show->update(dt);
  if (show->finished) {
    // The switch made by finish calls exit, which deletes show, so update must return without
    // touching it again.
    finish(manager);
    return;
  }
  POINT cursor;
  if (GetCursorPos(&cursor)) {
    manager.cursor[0] = cursor.x;
    manager.cursor[1] = cursor.y;
  }
  // The show ends now; the next update switches.
  if (manager.input->ispressed(ACTION_ACCEPT) || manager.input->ispressed(ACTION_PAUSE)) show->skip();
}

void GSSlideShowScreen::render() {
  LPDIRECT3DDEVICE9 device = getdevice();
  if (!device) return;
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000, 1.0f, 0);
  device->BeginScene();
  if (show) show->render();
  device->EndScene();
  device->Present(nullptr, nullptr, nullptr, nullptr);
}

void GSSlideShowScreen::exit() {
  CTextureManager::getinstance().releaseall();
  if (!music.empty()) CSoundManager::getinstance().fadeoutmusic(music);
  delete show;
  show = nullptr;
}
