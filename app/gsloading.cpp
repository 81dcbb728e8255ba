#include "app/gsloading.h"

#include "app/gsengine.h"
#include "app/statemanager.h"
#include "render/frame.h"

std::string GSLoading::nextstate(int level) {
  if (level < 0) return "main_menu";
  if (level == 0) return "intro";
  if (level <= 6) return "engine";
  return "ending";
}

void GSLoading::update(float) {
  CStateManager::getinstance().changestate(nextstate(GSEngine::getinstance().level));
}

void GSLoading::render() { presentblankframe(); }
