/*
 * Draws the console with a real Direct3D device and checks the picture by counting pixels of a
 * colour in bands of rows. Text goes in through print and onchar, draw() renders one frame and
 * reads the back buffer into a Picture, and the colour tests below sort its pixels. The font
 * exists between the console's init and clear, so the device is created before the one and
 * released after the other.
 */
#include <gtest/gtest.h>

#include "core/gameparams.h"
#include "platform/testing/graphics_readback.h"
#include "render/device.h"
#include "scripting/console.h"

namespace {

struct Pixel {
  uint8_t r, g, b;
};

// Pixels of the back buffer, counted by colour inside a band of rows.
struct Picture {
  ImageData image;
  Pixel at(int x, int y) const {
    const ImageLevel& l = image.levels[0];
    // Rows follow each other without padding, four bytes to a pixel, stored as blue, green, red.
    const uint8_t* p = &l.bytes[(static_cast<size_t>(y) * l.width + x) * 4];
    return Pixel{p[2], p[1], p[0]};
  }
  template <class Test>
  int count(int top, int bottom, Test test) const {
    // The top row is counted and the bottom row is not, so neighbouring bands such as 500 to 515
    // and 515 to 530 share no pixel.
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < image.levels[0].width; ++x) n += test(at(x, y)) ? 1 : 0;
    return n;
  }
};

// The limits differ so that blended glyph edges do no harm: a dim red (90, 0, 0) is lit but not
// reddish.
bool lit(Pixel p) { return p.r > 40 || p.g > 40 || p.b > 40; }
bool reddish(Pixel p) { return p.r > 100 && p.g < 40 && p.b < 40; }
bool greenish(Pixel p) { return p.g > 100 && p.r < 40 && p.b < 40; }
bool greyish(Pixel p) { return p.r > 60 && p.r < 200 && p.r == p.g && p.g == p.b; }
bool whiteish(Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; }

Picture draw(CConsole& console) {
  LPDIRECT3DDEVICE9 device = getdevice();
  // On a black background only what the console draws can count as lit.
  device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1, 0);
  device->BeginScene();
  console.render();
  device->EndScene();
  Picture picture;
  EXPECT_TRUE(testing_readbackbuffer(device, &picture.image));
  return picture;
}

}  // namespace

TEST(ConsoleDrawing, AnOpenConsoleShowsItsLinesInTheirColours) {
  WNDCLASSEXA wc{};
  wc.cbSize = 48;
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "console drawing";
  ASSERT_NE(RegisterClassExA(&wc), 0);
  HWND window = CreateWindowExA(0, "console drawing", "console", WS_OVERLAPPEDWINDOW, 0, 0, gameparams.width,
                                gameparams.height, nullptr, nullptr, nullptr, nullptr);
  if (!window) GTEST_SKIP() << "no display";
  ASSERT_TRUE(createdevice(window));

  CConsole& console = CConsole::getinstance();
  console.clear();
  console.init();
  ASSERT_NE(console.font, nullptr);
  console.toggle();
  console.print("<FAILED> Cannot execute function", 255, 0, 0);
  console.print("<OK> Trigger box 'gate' is now active", 0, 255, 0);
  // Without a semicolon the entered "a=" stays pending and is drawn in grey, while the "1" typed
  // after it stays on the input line.
  for (char c : std::string("a=")) console.onchar(c);
  console.onchar('\r');
  for (char c : std::string("1")) console.onchar(c);

  Picture open = draw(console);
  // Rows by the layout: red line at 500, green at 515, pending at 650, input at 665.
  EXPECT_GT(open.count(500, 515, reddish), 20);
  EXPECT_GT(open.count(515, 530, greenish), 20);
  EXPECT_EQ(open.count(500, 515, greenish), 0);
  EXPECT_GT(open.count(650, 665, greyish), 5);
  EXPECT_GT(open.count(665, 680, whiteish), 5);
  EXPECT_EQ(open.count(0, 495, lit), 0);
  EXPECT_EQ(open.count(535, 645, lit), 0);
  // Text starts at the rectangles' left edge of 10 pixels.
  for (int y = 500; y < 680; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_FALSE(lit(open.at(x, y))) << x << "," << y;

  console.toggle();
  Picture closed = draw(console);
  EXPECT_EQ(closed.count(0, gameparams.height, lit), 0);

  // The font must go while its device still exists.
  console.clear();
  EXPECT_EQ(console.font, nullptr);
  releasedevice();
  DestroyWindow(window);
  UnregisterClassA("console drawing", nullptr);
}
