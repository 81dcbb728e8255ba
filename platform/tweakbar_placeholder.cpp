/*
 * Answers 0 to each window message, so none is taken.
 */
#include "platform/tweakbar.h"

int TwEventWin(HWND, UINT, WPARAM, LPARAM) { return 0; }
