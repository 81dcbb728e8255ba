// Scripted play for end-to-end runs of the whole program. When the environment
// names a script (MOSSVALE_AUTOPLAY=file), each pass of the message loop runs
// the script's lines for that pass number:
//   <pass> key <virtual-key number> down|up   hold or release a key
//   <pass> char <code>                         a typed character
//   <pass> mouse <x> <y>                       move the pointer to that point of the window (its own pixels)
//   <pass> button left|right down|up           hold or release a mouse button over the window
//   <pass> close                               close the window, as a player would
//   <pass> describe                            print the window's title and client size
//   <pass> screenshot <file.tga>               save the back buffer (once the graphics layer can)
//   <pass> screen                              print the game's screen ("screen engine level 3")
// In place of a pass number a line may start with +<milliseconds>: such lines
// run in their order, one a pass, each once that many milliseconds of the
// millisecond clock have passed since the one before it ran (the first counts
// from the first pass), so that a script can wait for the game whatever its
// frame rate. Lines starting with # are comments.
#pragma once

#include <functional>
#include <string>

#include "platform/win32.h"

// Runs the lines due at this pass; called by the window layer once per PeekMessageA.
void autoplay_pass(HWND window);
// Loads a script directly (tests); returns false with a reason when it is malformed.
bool autoplay_load(const std::string& path, std::string* error);
// The graphics layer sets how a screenshot is taken.
void autoplay_setscreenshot(std::function<bool(const std::string& path)> take);
// The game sets how its current screen is described for the "screen" line.
void autoplay_setscreen(std::function<std::string()> describe);
