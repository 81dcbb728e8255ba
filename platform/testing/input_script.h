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
// SetCursorPos moves it, instead of the real pointer; like the pointer it sends
// a move message when it moves. Off returns to the pointer.
void testing_setcursor(bool on, int x = 0, int y = 0);
// Moves the pointer as a player's hand would, to a point of the window's
// client area in the window's own pixels (or, under test control, moves the
// test's cursor there), with the move message that the window system sends.
void testing_movepointer(HWND window, int x, int y);
// Number of messages waiting in the queue.
size_t testing_queuedmessages();
