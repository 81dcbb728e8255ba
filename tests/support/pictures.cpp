/*
 * Decodes images to BGRA bytes and scores a screenshot against a picture composed on the fly. For
 * each sampled screen pixel the layers are blended in list order, each read through the bilinear
 * sampler, so nothing is rendered to a buffer first.
 */
#include "tests/support/pictures.h"

#include <algorithm>
#include <cmath>

#include "platform/image_codec.h"

void Picture::sample(float u, float v, float out[4]) const {
  // Pixel centres lie at half steps: with width 4, u = 0.5 gives x = 1.5, midway between pixels 1
  // and 2. Clamping repeats the edge pixels and keeps x from going negative, so the cast rounds
  // down.
  float x = std::clamp(u * width - 0.5f, 0.0f, static_cast<float>(width - 1));
  float y = std::clamp(v * height - 0.5f, 0.0f, static_cast<float>(height - 1));
  int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
  int x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
  float fx = x - x0, fy = y - y0;
  auto at = [&](int px, int py, int c) { return static_cast<float>(bgra[(static_cast<size_t>(py) * width + px) * 4 + c]); };
  for (int c = 0; c < 4; ++c) {
    float top = at(x0, y0, c) + (at(x1, y0, c) - at(x0, y0, c)) * fx;
    float bottom = at(x0, y1, c) + (at(x1, y1, c) - at(x0, y1, c)) * fx;
    out[c] = top + (bottom - top) * fy;
  }
}

bool loadpicture(const std::string& path, Picture* picture, std::string* error) {
  ImageData file, bgra;
  // On failure the caller's picture is left as it was.
  if (!loadimagefile(path, &file, error) || !decompressimage(file, &bgra, error)) return false;
  picture->width = bgra.levels[0].width;
  picture->height = bgra.levels[0].height;
  picture->bgra = bgra.levels[0].bytes;
  return true;
}

double picturedifference(const Picture& screen, Region region, const std::vector<Layer>& layers, Region leftout) {
  const int step = 4;
  double total = 0;
  long count = 0;
  for (int py = static_cast<int>(region.y0 * screen.height); py < static_cast<int>(region.y1 * screen.height); py += step)
    for (int px = static_cast<int>(region.x0 * screen.width); px < static_cast<int>(region.x1 * screen.width); px += step) {
      float fx = (px + 0.5f) / screen.width, fy = (py + 0.5f) / screen.height;
      if (leftout.contains(fx, fy)) continue;
      float expected[3] = {0, 0, 0};
      for (const Layer& layer : layers) {
        if (!layer.where.contains(fx, fy)) continue;
        float texel[4];
        // Having passed contains, the layer has x0 < x1 and y0 < y1, so neither division is by
        // zero.
        layer.image->sample((fx - layer.where.x0) / (layer.where.x1 - layer.where.x0),
                            (fy - layer.where.y0) / (layer.where.y1 - layer.where.y0), texel);
        float alpha = layer.blend ? texel[3] / 255.0f : 1.0f;
        // A texel of 200 at alpha 0.25 over 100 gives 125.
        for (int c = 0; c < 3; ++c) expected[c] = texel[c] * alpha + expected[c] * (1 - alpha);
      }
      const uint8_t* shown = &screen.bgra[(static_cast<size_t>(py) * screen.width + px) * 4];
      for (int c = 0; c < 3; ++c) total += std::fabs(shown[c] - expected[c]);
      count += 3;
    }
  // A region with no counted pixels gives 0, just like a perfect match.
  return count ? total / count : 0;
}
