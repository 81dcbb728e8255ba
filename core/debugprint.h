// Small wrappers over the window system used across the game.
#pragma once

#include <string>

// True while the virtual key is held.
bool iskeydown(int virtualKey);
// Writes the text unchanged to the debug output.
void debugprint(const std::string& text);
