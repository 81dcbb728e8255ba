/*
 * Reads the device's back buffer or a texture's top level into float pictures, measures regions of
 * them and writes them out as TGA files. Both ways of reading end in fromrgba, which drops alpha,
 * and a failed read gives an empty Picture. The measuring methods turn fractions of the picture
 * into pixel ranges through spanof. Saving goes the other way, from three floats a pixel to four
 * bytes.
 */
#include "tests/support/screenshots.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/testing/graphics_readback.h"

namespace screenshots {

namespace {

struct Span {
  int x0, y0, x1, y1;
};

// Each edge is rounded to the nearest pixel boundary and clamped to the picture; the loops leave
// out x1 and y1. At width 320, 0.25 to 0.5 gives columns 80 to 159.
Span spanof(const Picture& p, float x0, float y0, float x1, float y1) {
  auto clampto = [](float v, int n) { return std::clamp(static_cast<int>(std::lround(v * n)), 0, n); };
  return {clampto(x0, p.width), clampto(y0, p.height), clampto(x1, p.width), clampto(y1, p.height)};
}

Picture fromrgba(const std::vector<float>& rgba, int width, int height) {
  Picture p;
  p.width = width;
  p.height = height;
  p.rgb.resize(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i)
    for (int c = 0; c < 3; ++c) p.rgb[i * 3 + c] = rgba[i * 4 + c];
  return p;
}

}  // namespace

std::vector<float> Picture::mean(float x0, float y0, float x1, float y1) const {
  Span s = spanof(*this, x0, y0, x1, y1);
  std::vector<float> sum(3, 0.0f);
  int n = 0;
  for (int y = s.y0; y < s.y1; ++y)
    for (int x = s.x0; x < s.x1; ++x, ++n)
      for (int c = 0; c < 3; ++c) sum[c] += at(x, y)[c];
  // A region that rounds to no pixels gives black instead of a division by zero.
  for (float& v : sum) v = n ? v / static_cast<float>(n) : 0.0f;
  return sum;
}

float Picture::luminance(float x0, float y0, float x1, float y1) const {
  std::vector<float> m = mean(x0, y0, x1, y1);
  // The weights add up to 1, so a grey of 0.5 has a luminance of 0.5.
  return 0.299f * m[0] + 0.587f * m[1] + 0.114f * m[2];
}

float Picture::largestdifference(const Picture& other, float x0, float y0, float x1, float y1) const {
  // Pictures of different sizes have no matching pixels; the huge value fails any check for a
  // small difference.
  if (other.width != width || other.height != height) return 1e9f;
  Span s = spanof(*this, x0, y0, x1, y1);
  float largest = 0;
  for (int y = s.y0; y < s.y1; ++y)
    for (int x = s.x0; x < s.x1; ++x)
      for (int c = 0; c < 3; ++c) largest = std::max(largest, std::fabs(at(x, y)[c] - other.at(x, y)[c]));
  return largest;
}

Picture backbuffer(LPDIRECT3DDEVICE9 device) {
  ImageData image;
  if (!testing_readbackbuffer(device, &image)) return {};
  const ImageLevel& level = image.levels[0];
  std::vector<float> rgba(level.bytes.size());
  // The bytes of a pixel stand as blue, green, red, alpha, so the first and third change places.
  for (size_t i = 0; i < level.bytes.size(); i += 4) {
    rgba[i + 0] = level.bytes[i + 2] / 255.0f;
    rgba[i + 1] = level.bytes[i + 1] / 255.0f;
    rgba[i + 2] = level.bytes[i + 0] / 255.0f;
    rgba[i + 3] = level.bytes[i + 3] / 255.0f;
  }
  return fromrgba(rgba, level.width, level.height);
}

std::vector<float> targetrgba(LPDIRECT3DTEXTURE9 texture, int* width, int* height) {
  std::vector<float> rgba;
  LPDIRECT3DSURFACE9 surface = nullptr;
  UINT w = 0, h = 0;
  // This early return leaves *width and *height unset, so callers start them at 0.
  if (!texture || FAILED(texture->GetSurfaceLevel(0, &surface))) return rgba;
  if (!testing_readsurface(surface, &rgba, &w, &h)) rgba.clear();
  // GetSurfaceLevel added a reference, which is given back whether or not the read succeeded.
  surface->Release();
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return rgba;
}

Picture target(LPDIRECT3DTEXTURE9 texture) {
  int w = 0, h = 0;
  std::vector<float> rgba = targetrgba(texture, &w, &h);
  if (rgba.empty()) return {};
  return fromrgba(rgba, w, h);
}

void save(const Picture& picture, const std::string& name) {
  if (picture.empty()) return;
  ImageData image;
  ImageLevel level;
  level.width = picture.width;
  level.height = picture.height;
  level.bytes.resize(static_cast<size_t>(picture.width) * picture.height * 4);
  // Clamped before scaling, since a value above 1 would wrap round in the byte; 0.5 becomes 128.
  auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  for (size_t i = 0; i < static_cast<size_t>(picture.width) * picture.height; ++i) {
    level.bytes[i * 4 + 0] = byte(picture.rgb[i * 3 + 2]);
    level.bytes[i * 4 + 1] = byte(picture.rgb[i * 3 + 1]);
    level.bytes[i * 4 + 2] = byte(picture.rgb[i * 3 + 0]);
    level.bytes[i * 4 + 3] = 255;
  }
  image.levels.push_back(std::move(level));
  std::vector<uint8_t> bytes = encodetga(image, false);
  std::ofstream(std::string(MOSSVALE_BINARY_DIR) + "/" + name + ".tga", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace screenshots
