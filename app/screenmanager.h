// The state manager that the menu, loading and slide-show screens switch
// through and read input and the cursor from: the game's single instance,
// unless a test has put one of its own in its place.
#pragma once

class CStateManager;

CStateManager& screenmanager();
// For tests: the manager the screens use from now on; null gives the game's again.
void testing_setscreenmanager(CStateManager* manager);
