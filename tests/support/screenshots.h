// The game's picture as a player would see it, for the tests that play a
// level in a game window: the back buffer or a render target read back, the
// average colour of a region, and pictures saved beside the build for a person
// to look at.
#pragma once

#include <string>
#include <vector>

#include "platform/direct3d9.h"
#include "platform/image_codec.h"

namespace screenshots {

// Red, green, blue in 0..1, rows from the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<float> rgb;

  bool empty() const { return rgb.empty(); }
  const float* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
  // The mean of each channel over the rectangle [x0, x1) x [y0, y1), in
  // fractions of the picture (0 to 1 from the top left).
  std::vector<float> mean(float x0, float y0, float x1, float y1) const;
  float luminance(float x0, float y0, float x1, float y1) const;
  // The largest difference of any channel of any pixel in the rectangle.
  float largestdifference(const Picture& other, float x0, float y0, float x1, float y1) const;
};

// The device's back buffer; empty when it cannot be read (a device that draws no pixels).
Picture backbuffer(LPDIRECT3DDEVICE9 device);
// A render target's first colour texture.
Picture target(LPDIRECT3DTEXTURE9 texture);
// Also with alpha, as red, green, blue, alpha.
std::vector<float> targetrgba(LPDIRECT3DTEXTURE9 texture, int* width, int* height);
// Written as a TGA file in the build folder (ImageMagick's convert makes a PNG of it).
void save(const Picture& picture, const std::string& name);

}  // namespace screenshots
