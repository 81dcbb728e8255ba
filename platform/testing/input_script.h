// Test hooks of the window layer: messages and key states injected as if they
// came from the window system, so game logic runs without a person at a display.
#pragma once

#include "platform/win32.h"

// Queues a message as if the window system had sent it.
void testing_postmessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Holds a virtual key down (or releases it) for GetAsyncKeyState, over the live state.
void testing_setkey(int virtualKey, bool down);
// Releases every injected key.
void testing_clearkeys();
// Puts the cursor under test control: GetCursorPos reads this position and
// SetCursorPos moves it, instead of the real pointer. Off returns to the pointer.
void testing_setcursor(bool on, int x = 0, int y = 0);
// Number of messages waiting in the queue.
size_t testing_queuedmessages();
