// Test hooks of the graphics layer: what a device has drawn, read back.
#pragma once

#include <string>
#include <vector>

#include "platform/direct3d9.h"
#include "platform/image_codec.h"

// The device's back buffer (not the current target) as a BGRA8 image, rows
// from the top; false for a device that draws no pixels.
bool testing_readbackbuffer(LPDIRECT3DDEVICE9 device, ImageData* image);
// The back buffer as an opaque 32-bit TGA file; false when it cannot be read
// or written.
bool testing_savebackbuffer(LPDIRECT3DDEVICE9 device, const std::string& path);
// What the window shows on the display as a BGRA8 image, rows from the top;
// false where it is not shown whole on an X display.
bool testing_readwindow(HWND window, ImageData* image);
// A surface's pixels as red, green, blue, alpha floats, rows from the top.
// Depth surfaces give the depth in the first three.
bool testing_readsurface(LPDIRECT3DSURFACE9 surface, std::vector<float>* rgba, UINT* width, UINT* height);
