// Inside the platform layer only: Win32 virtual-key codes and SDL scancodes.
#pragma once

#include <SDL.h>

#include <vector>

// The virtual-key code of a physical key, 0 when it has none.
int sdl_scancode_to_vk(SDL_Scancode code);
// Every physical key that holds a virtual key down (both Shift keys for VK_SHIFT).
const std::vector<SDL_Scancode>& sdl_vk_to_scancodes(int virtualKey);
