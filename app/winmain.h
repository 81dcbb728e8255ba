// The program's entry and its window procedure.
#pragma once

#include "platform/win32.h"

struct GameParams;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// With "autores" set, the desktop's size replaces the configured width and
// height, for every reader of the record afterwards.
void applyautores(GameParams& params);
