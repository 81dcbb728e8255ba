// The tuning bars drawn with Dear ImGui on the OpenGL device's back buffer,
// its input fed from the window messages.
#pragma once

#include <vector>

#include "platform/win32.h"

struct TwBar;

namespace twimgui {

// Starts drawing on the device when it is the OpenGL device; false (and inert) otherwise.
bool start(void* device);
void stop();
bool running();
void resize(int width, int height);
void draw(const std::vector<TwBar*>& bars);
// Whether a shown bar takes the message.
bool event(UINT message, WPARAM wParam, LPARAM lParam, bool shown);
// Whether a shown bar holds the mouse or the keyboard.
bool capturing();

}  // namespace twimgui
