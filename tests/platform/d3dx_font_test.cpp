// Fonts: text drawn into a rectangle in a colour, bytes taken as Latin-1,
// and the device as it was afterwards.
#include <gtest/gtest.h>

#include "tests/platform/graphicstest.h"

namespace {

// Tells apart pixels drawn within a rectangle from those that strayed, so a clipping test can
// demand that outside be 0.
struct Count {
  int inside = 0;
  int outside = 0;
};

// Pixels that are not the background, inside and outside a rectangle.
Count inked(LPDIRECT3DDEVICE9 device, const RECT& r, D3DCOLOR background, int width, int height) {
  Count c;
  // Each call reads the device anew, so a count covers everything drawn since the last Clear, not
  // just the latest text.
  graphicstest::Pixels pixels(device);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (pixels.at(x, y) == background) continue;
      // The right and bottom edges are excluded, as is usual for a RECT: {4, 4, 60, 30} covers x 4
      // to 59 and y 4 to 29.
      bool in = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
      (in ? c.inside : c.outside)++;
    }
  return c;
}

}  // namespace

class FontTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    // The base SetUp can return with no device; without this check the font creation and Clear
    // below would use a null pointer.
    if (!device) return;
    ASSERT_EQ(D3DXCreateFontA(device, 13, 0, FW_BOLD, 0, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, DEFAULT_QUALITY,
                              DEFAULT_PITCH, "Arial", &font),
              D3D_OK);
    // inked() counts whatever differs from this colour, so the target has to be filled with it
    // before a test draws.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, background, 1, 0);
  }
  void TearDown() override {
    // font is still null when SetUp stopped early. It is released before the base class tears down
    // the device it was created on.
    if (font) font->Release();
    DrawingTest::TearDown();
  }
  // D3DCOLOR_XRGB sets alpha to 0xff, and inked() compares all four channels, so the alpha read
  // back matters too.
  const D3DCOLOR background = D3DCOLOR_XRGB(0, 0, 0x40);
  LPD3DXFONT font = nullptr;
};

TEST_F(FontTest, TextIsDrawnInsideItsRectangleInItsColour) {
  RECT r{4, 4, 60, 30};
  // A count of -1 means the string ends at its null; the return value is the height of the text.
  INT h = font->DrawTextA(nullptr, "Hello", -1, &r, DT_LEFT | DT_TOP, D3DCOLOR_XRGB(0xff, 0xff, 0));
  EXPECT_GE(h, 13);
  Count c = inked(device, r, background, width, height);
  EXPECT_GT(c.inside, 30) << "the letters are there";
  EXPECT_EQ(c.outside, 0);
  // One pixel of the exact colour is enough, since pixels at the edge of a stroke may be blends
  // with the background.
  bool yellow = false;
  graphicstest::Pixels pixels(device);
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) yellow = yellow || pixels.at(x, y) == D3DCOLOR_XRGB(0xff, 0xff, 0);
  EXPECT_TRUE(yellow) << "the inside of a stroke has the full colour";
}

TEST_F(FontTest, TextIsCutAtTheRectangleUnlessAskedNotTo) {
  RECT narrow{4, 4, 20, 30};
  font->DrawTextA(nullptr, "A long line of text", -1, &narrow, 0, 0xffffffff);
  Count c = inked(device, narrow, background, width, height);
  EXPECT_GT(c.inside, 0);
  EXPECT_EQ(c.outside, 0);
  // Wipes the clipped text, so that the next count comes from the DT_NOCLIP draw alone.
  device->Clear(0, nullptr, D3DCLEAR_TARGET, background, 1, 0);
  font->DrawTextA(nullptr, "A long line of text", -1, &narrow, DT_NOCLIP, 0xffffffff);
  EXPECT_GT(inked(device, narrow, background, width, height).outside, 0);
}

TEST_F(FontTest, MeasuringDrawsNothingAndLinesBreakAtNewlines) {
  RECT r{0, 0, 64, 48};
  // With DT_CALCRECT the rectangle is also an output: r is shrunk to the text, which is why the
  // next line passes a fresh RECT.
  INT one = font->DrawTextA(nullptr, "Hi", -1, &r, DT_CALCRECT, 0xffffffff);
  EXPECT_EQ(inked(device, RECT{0, 0, 64, 48}, background, width, height).inside, 0);
  // r.top is 0, so the bottom edge equals the returned height.
  EXPECT_EQ(r.bottom, one);
  EXPECT_GT(r.right, 4);
  EXPECT_LT(r.right, 30);
  RECT two{0, 0, 64, 48};
  EXPECT_EQ(font->DrawTextA(nullptr, "Hi\nHi", -1, &two, DT_CALCRECT, 0xffffffff), 2 * one);
  RECT counted{0, 0, 64, 48};
  // A count of 2 stops just before the newline, so a single line is measured.
  EXPECT_EQ(font->DrawTextA(nullptr, "Hi\nHi", 2, &counted, DT_CALCRECT, 0xffffffff), one) << "only the bytes counted";
}

TEST_F(FontTest, BytesAreLatin1Characters) {
  // 0xE9 is e with an acute accent in Latin-1, not the start of a UTF-8 sequence.
  RECT left{2, 2, 30, 30}, right{32, 2, 62, 30};
  // Both letters share one frame in separate rectangles, so only the inside counts are compared;
  // each one's outside count includes the other letter.
  font->DrawTextA(nullptr, "e", -1, &left, 0, 0xffffffff);
  font->DrawTextA(nullptr, "\xe9", -1, &right, 0, 0xffffffff);
  int plain = inked(device, left, background, width, height).inside;
  Count accented = inked(device, right, background, width, height);
  EXPECT_GT(accented.inside, plain) << "the same letter with its accent";
}

TEST_F(FontTest, DrawingTextLeavesTheDevicesStatesAsTheyWere) {
  IDirect3DTexture9* own = graphicstest::maketexture(device, 1, 1, {0});
  // These states are given values that drawing blended text would probably have to change, so a
  // missing restore shows up in the checks below.
  device->SetTexture(0, own);
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_ANISOTROPIC);
  device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
  RECT r{0, 0, 64, 20};
  font->DrawTextA(nullptr, "Text", -1, &r, 0, 0xffffffff);
  DWORD v = 0;
  device->GetRenderState(D3DRS_ZENABLE, &v);
  EXPECT_EQ(v, static_cast<DWORD>(D3DZB_TRUE));
  device->GetRenderState(D3DRS_ALPHABLENDENABLE, &v);
  EXPECT_EQ(v, static_cast<DWORD>(FALSE));
  device->GetSamplerState(0, D3DSAMP_MINFILTER, &v);
  EXPECT_EQ(v, static_cast<DWORD>(D3DTEXF_ANISOTROPIC));
  device->GetFVF(&v);
  EXPECT_EQ(v, D3DFVF_XYZ | D3DFVF_DIFFUSE);
  IDirect3DBaseTexture9* bound = nullptr;
  device->GetTexture(0, &bound);
  EXPECT_EQ(bound, own);
  // GetTexture adds a reference, which is given back here separately from the one held through
  // own.
  if (bound) bound->Release();
  own->Release();

  LPD3DXFONT none = nullptr;
  // A height of 0 must be refused, with the out pointer left null.
  EXPECT_TRUE(FAILED(D3DXCreateFontA(device, 0, 0, FW_NORMAL, 0, FALSE, 0, 0, 0, 0, "Arial", &none)));
  EXPECT_EQ(none, nullptr);
}
