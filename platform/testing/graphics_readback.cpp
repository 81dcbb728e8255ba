/*
 * Reads what a device has drawn back into memory, in three layers. The lowest fetches a surface as
 * floats, the next turns the back buffer into a BGRA8 image, and the last writes that image as a
 * TGA file. A failure in a lower layer comes back as false through the ones above.
 */
#include "platform/testing/graphics_readback.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/d3d/statedevice.h"

bool testing_readsurface(LPDIRECT3DSURFACE9 surface, std::vector<float>* rgba, UINT* width, UINT* height) {
  Surface* s = oursurface(surface);
  // Fails for a surface that is not this layer's own or whose texture has no device to read it.
  if (!s || !s->texture->core.device()) return false;
  if (!s->texture->core.device()->readsurface(s, rgba)) return false;
  // The size is that of the surface's own mip level, not of the whole texture.
  if (width) *width = s->texture->levels[s->level].width;
  if (height) *height = s->texture->levels[s->level].height;
  return true;
}

bool testing_readbackbuffer(LPDIRECT3DDEVICE9 device, ImageData* image) {
  auto* owner = dynamic_cast<StateDevice*>(device);
  if (!owner || !owner->backbuffer() || !image) return false;
  std::vector<float> rgba;
  UINT w = 0, h = 0;
  if (!testing_readsurface(owner->backbuffer(), &rgba, &w, &h)) return false;
  ImageLevel level;
  level.width = static_cast<int>(w);
  level.height = static_cast<int>(h);
  level.bytes.resize(static_cast<size_t>(w) * h * 4);
  // Clamps before scaling, so 1.2 gives 255, and rounds to nearest, so 0.5 gives 127.5 and then
  // 128.
  auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
    // The floats come as red, green, blue, alpha and the bytes go out as blue, green, red, alpha,
    // so the first and third change places.
    level.bytes[i * 4 + 0] = byte(rgba[i * 4 + 2]);
    level.bytes[i * 4 + 1] = byte(rgba[i * 4 + 1]);
    level.bytes[i * 4 + 2] = byte(rgba[i * 4 + 0]);
    level.bytes[i * 4 + 3] = byte(rgba[i * 4 + 3]);
  }
  image->format = PixelFormat::BGRA8;
  image->levels.clear();
  image->levels.push_back(std::move(level));
  return true;
}

bool testing_savebackbuffer(LPDIRECT3DDEVICE9 device, const std::string& path) {
  ImageData image;
  if (!testing_readbackbuffer(device, &image)) return false;
  // The back buffer's alpha is not part of the picture.
  std::vector<uint8_t>& bytes = image.levels[0].bytes;
  for (size_t i = 3; i < bytes.size(); i += 4) bytes[i] = 255;
  std::vector<uint8_t> file = encodetga(image, false);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  // The stream's state also covers a path that could not be opened, since writing to such a stream
  // leaves it failed.
  return !file.empty() && static_cast<bool>(out);
}
