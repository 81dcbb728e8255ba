// The window settings and the save level read once at start-up.
#pragma once

#include <cstdint>

struct GameParams {
  int32_t width = 1024;
  int32_t height = 768;
  bool fullscreen = false;
  // Use the desktop's size instead of width and height.
  bool autores = false;
  // The level that the main menu's "continue" enters.
  int32_t savelevel = 1;
};

// Filled once at start-up and only read afterwards.
extern GameParams gameparams;
