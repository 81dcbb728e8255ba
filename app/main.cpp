/*
 * Starts the game from a plain main by calling WinMain with this module's handle.
 */
#include "app/winmain.h"

int main() { return WinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOWDEFAULT); }
