// The texts of the script function print on the program's device: they wait
// for the next frame's overlay, show there once in white in the print area,
// and the fonts are made once per face and height.
#include <gtest/gtest.h>

#include "app/gameparams.h"
#include "platform/testing/graphics_readback.h"
#include "render/device.h"
#include "scripting/scriptfunctions.h"
#include "scripting/scriptprints.h"

namespace {

// White pixels of the back buffer inside a rectangle.
int whitepixels(const ImageData& image, int left, int top, int right, int bottom) {
  const ImageLevel& l = image.levels[0];
  int n = 0;
  for (int y = top; y < bottom && y < static_cast<int>(l.height); ++y)
    for (int x = left; x < right && x < static_cast<int>(l.width); ++x) {
      const uint8_t* p = &l.bytes[(static_cast<size_t>(y) * l.width + x) * 4];
      n += (p[0] > 200 && p[1] > 200 && p[2] > 200) ? 1 : 0;
    }
  return n;
}

ImageData drawframe() {
  LPDIRECT3DDEVICE9 device = getdevice();
  device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1, 0);
  device->BeginScene();
  CScriptPrints::getinstance().render();
  device->EndScene();
  ImageData image;
  EXPECT_TRUE(testing_readbackbuffer(device, &image));
  return image;
}

}  // namespace

TEST(ScriptPrints, ATextShowsOnTheNextFrameOnlyWithOneFontPerFaceAndHeight) {
  WNDCLASSEXA wc{};
  wc.cbSize = 48;
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "script prints";
  ASSERT_NE(RegisterClassExA(&wc), 0);
  HWND window = CreateWindowExA(0, "script prints", "prints", WS_OVERLAPPEDWINDOW, 0, 0, gameparams.width,
                                gameparams.height, nullptr, nullptr, nullptr, nullptr);
  if (!window) GTEST_SKIP() << "no display";
  ASSERT_TRUE(createdevice(window));
  CScriptPrints& prints = CScriptPrints::getinstance();
  prints.clear();

  scriptfunctions::print("WWWW", 24, "Arial");
  scriptfunctions::print("WWWW", 24, "Arial");
  EXPECT_EQ(prints.pendingcount(), 2u) << "nothing is drawn during the update";
  ImageData first = drawframe();
  const RECT& area = CScriptPrints::area;
  EXPECT_GT(whitepixels(first, area.left, area.top, gameparams.width, area.top + 30), 20);
  EXPECT_EQ(whitepixels(first, 0, 0, area.left, gameparams.height), 0) << "left of the print area";
  EXPECT_EQ(whitepixels(first, 0, area.top + 40, gameparams.width, gameparams.height), 0) << "below the text";
  EXPECT_EQ(prints.fontcount(), 1u);

  ImageData second = drawframe();
  EXPECT_EQ(whitepixels(second, 0, 0, gameparams.width, gameparams.height), 0) << "a text shows once";

  scriptfunctions::print("W", 24, "Arial");
  scriptfunctions::print("W", 30, "Arial");
  scriptfunctions::print("W", 30, "Courier New");
  drawframe();
  EXPECT_EQ(prints.fontcount(), 3u);

  prints.clear();
  EXPECT_EQ(prints.fontcount(), 0u);
  releasedevice();
  DestroyWindow(window);
  UnregisterClassA("script prints", nullptr);
}

TEST(ScriptPrints, TooManyTextsOrAnUnusableHeightAreRefused) {
  CScriptPrints& prints = CScriptPrints::getinstance();
  prints.clear();
  for (int height : {0, 129, -129, 1 << 30, -2147483647 - 1}) EXPECT_FALSE(prints.add("x", height, "Arial")) << height;
  EXPECT_TRUE(prints.add("x", -128, "Arial"));
  for (size_t i = 1; i < CScriptPrints::maxpending; ++i) EXPECT_TRUE(prints.add("x", 12, "Arial"));
  EXPECT_FALSE(prints.add("x", 12, "Arial"));
  // Without a device the waiting texts are dropped all the same.
  LPDIRECT3DDEVICE9 device = testing_replacedevice(nullptr);
  prints.render();
  testing_replacedevice(device);
  EXPECT_EQ(prints.pendingcount(), 0u);
}
