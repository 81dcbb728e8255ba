/*
 * Entering loads the images, render chooses among them by the level index held in GSEngine, and
 * update switches to the state that the same index names. No copy of the index is kept here, so it
 * must be set before this screen is entered.
 */
#include "app/gsloading.h"

#include "app/gsengine.h"
#include "app/inputmanager.h"
#include "app/menuframe.h"
#include "app/screenmanager.h"
#include "app/statemanager.h"
#include "render/device.h"
#include "render/texturemanager.h"

std::string GSLoading::nextstate(int level) {
  if (level < 0) return "main_menu";
  if (level == 0) return "intro";
  if (level <= 6) return "engine";
  return "ending";
}

std::string GSLoading::captionname(int level) { return "loading_" + std::to_string(level); }

void GSLoading::enter() {
  CTextureManager& cache = CTextureManager::getinstance();
  plain = cache.gettexture("loading");
  chapterkeyboard = cache.gettexture("loading_chapter_keyboard");
  chapterpad = cache.gettexture("loading_chapter_xbox");
  // The caption is requested for every index, even -1 as "loading_-1", though render draws it only
  // for levels 1 to 6.
  caption = cache.gettexture(captionname(GSEngine::getinstance().level));
}

void GSLoading::update(float) { screenmanager().changestate(nextstate(GSEngine::getinstance().level)); }

void GSLoading::render() {
  const int level = GSEngine::getinstance().level;
  beginmenuframe();
  if (level <= 0 || level > 6) {
    drawscreenquadfull(plain, false);
  } else {
    drawscreenquadfull(screenmanager().input->padmode ? chapterpad : chapterkeyboard, false);
    // In 1920 x 1080 terms: 415, 120 to 1855, 376.
    drawscreenquad(caption, true, 0.21614583f, 0.11111111f, 0.9661458f, 0.34814814f);
  }
  endmenuframe();
}

void GSLoading::exit() { CTextureManager::getinstance().releaseall(); }
