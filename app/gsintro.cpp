/*
 * Ending the slide show selects level 1, then switches to "engine".
 */
#include "app/gsintro.h"

#include "app/gsengine.h"
#include "app/statemanager.h"

void GSIntro::finish(CStateManager& manager) {
  GSEngine::getinstance().level = 1;
  manager.changestate("engine");
}
