/*
 * Sends the player from the finished slide show to the main menu.
 */
#include "app/gsending.h"

#include "app/statemanager.h"

void GSEnding::finish(CStateManager& manager) { manager.changestate("main_menu"); }
