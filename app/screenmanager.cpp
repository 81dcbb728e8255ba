/*
 * Picks the replacement manager when one is set, otherwise the single instance, created on first
 * use.
 */
#include "app/screenmanager.h"

#include "app/statemanager.h"

namespace {
CStateManager* replacement = nullptr;
}

CStateManager& screenmanager() { return replacement ? *replacement : CStateManager::getinstance(); }

void testing_setscreenmanager(CStateManager* manager) { replacement = manager; }
