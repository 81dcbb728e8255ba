/*
 * Sends the finished start show straight to the menus, with no loading screen between.
 */
#include "app/gsstartgame.h"

#include "app/statemanager.h"

void GSStartGame::finish(CStateManager& manager) { manager.changestate("main_menu"); }
