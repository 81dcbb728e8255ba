/*
 * Wraps two Win32 calls; bit 0x8000 means the key is down.
 */
#include "core/debugprint.h"

#include "platform/win32.h"

bool iskeydown(int virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

void debugprint(const std::string& text) { OutputDebugStringA(text.c_str()); }
