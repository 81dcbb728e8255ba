// Inside the platform layer only: the SDL window behind a window handle, for
// the graphics backend that draws into it.
#pragma once

#include <SDL.h>

#include "platform/win32.h"

SDL_Window* sdl_window_of(HWND window);
// The size of the back buffer shown in the window, from the graphics backend:
// the cursor calls speak its pixels wherever the window is of another size.
void sdl_setbackbuffersize(HWND window, int width, int height);
// Starts SDL's video subsystem once; false when no display can be opened.
bool sdl_video_ready();
