// What the window shows on the display, read from the X server: the pixels
// that a player sees after Present, independent of the device's own reads.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/sdl/sdl_window.h"
#include "platform/testing/graphics_readback.h"

namespace {

int failedrequests = 0;
int counterror(Display*, XErrorEvent*) {
  ++failedrequests;
  return 0;
}

// The byte of a channel from a pixel by its mask in the visual.
uint8_t channel(unsigned long pixel, unsigned long mask) {
  if (!mask) return 0;
  int shift = 0;
  while (!(mask & 1)) mask >>= 1, ++shift;
  return static_cast<uint8_t>(((pixel >> shift) & mask) * 255 / mask);
}

}  // namespace

bool testing_readwindow(HWND window, ImageData* image) {
  SDL_Window* sdl = sdl_window_of(window);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!sdl || !image || !SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = info.info.x11.display;
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, info.info.x11.window, &attributes) || attributes.map_state != IsViewable)
    return false;
  // A window not wholly on the screen cannot be read: the request fails
  // instead of ending the program.
  XSync(display, False);
  failedrequests = 0;
  XErrorHandler previous = XSetErrorHandler(counterror);
  XImage* got = XGetImage(display, info.info.x11.window, 0, 0, static_cast<unsigned>(attributes.width),
                          static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  XSync(display, False);
  XSetErrorHandler(previous);
  if (!got || failedrequests) {
    if (got) XDestroyImage(got);
    return false;
  }
  ImageLevel level;
  level.width = attributes.width;
  level.height = attributes.height;
  level.bytes.resize(static_cast<size_t>(level.width) * level.height * 4);
  for (int y = 0; y < level.height; ++y)
    for (int x = 0; x < level.width; ++x) {
      unsigned long pixel = XGetPixel(got, x, y);
      uint8_t* out = &level.bytes[(static_cast<size_t>(y) * level.width + x) * 4];
      out[0] = channel(pixel, got->blue_mask);
      out[1] = channel(pixel, got->green_mask);
      out[2] = channel(pixel, got->red_mask);
      out[3] = 255;
    }
  XDestroyImage(got);
  image->format = PixelFormat::BGRA8;
  image->levels.clear();
  image->levels.push_back(std::move(level));
  return true;
}
