// The tuning bars. Placeholder until the tuning-bar issue: the message hook
// takes no message, so every message goes on to the game's window procedure.
#pragma once

#include "platform/win32.h"

int TwEventWin(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
