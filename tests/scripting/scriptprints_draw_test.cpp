// The texts of the script function print on the program's device: they wait
// for the next frame's overlay, show there once in white in the print area,
// and the fonts are made once per face and height.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "core/gameparams.h"
#include "render/device.h"
#include "scripting/scriptfunctions.h"
#include "scripting/scriptprints.h"
#include "tests/platform/graphicstest.h"

namespace {

// White pixels of the back buffer inside a rectangle.
int whitepixels(const graphicstest::Pixels& pixels, int left, int top, int right, int bottom) {
  int n = 0;
  for (int y = top; y < std::min(bottom, gameparams.height); ++y)
    for (int x = left; x < std::min(right, gameparams.width); ++x) {
      D3DCOLOR c = pixels.at(x, y);
      n += ((c >> 16 & 0xff) > 200 && (c >> 8 & 0xff) > 200 && (c & 0xff) > 200) ? 1 : 0;
    }
  return n;
}

graphicstest::Pixels drawframe() {
  LPDIRECT3DDEVICE9 device = getdevice();
  device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1, 0);
  device->BeginScene();
  CScriptPrints::getinstance().render();
  device->EndScene();
  return graphicstest::Pixels(device);
}

}  // namespace

TEST(ScriptPrints, ATextShowsOnTheNextFrameOnlyWithOneFontPerFaceAndHeight) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  ASSERT_TRUE(createdevice(graphicstest::window(gameparams.width, gameparams.height)));
  CScriptPrints& prints = CScriptPrints::getinstance();
  prints.clear();

  scriptfunctions::print("WWWW", 24, "Arial");
  scriptfunctions::print("WWWW", 24, "Arial");
  EXPECT_EQ(prints.pendingcount(), 2u) << "nothing is drawn during the update";
  graphicstest::Pixels first = drawframe();
  const RECT& area = CScriptPrints::area;
  EXPECT_GT(whitepixels(first, area.left, area.top, gameparams.width, area.top + 30), 20);
  EXPECT_EQ(whitepixels(first, 0, 0, area.left, gameparams.height), 0) << "left of the print area";
  EXPECT_EQ(whitepixels(first, 0, area.top + 40, gameparams.width, gameparams.height), 0) << "below the text";
  EXPECT_EQ(prints.fontcount(), 1u);

  graphicstest::Pixels second = drawframe();
  EXPECT_EQ(whitepixels(second, 0, 0, gameparams.width, gameparams.height), 0) << "a text shows once";

  scriptfunctions::print("W", 24, "Arial");
  scriptfunctions::print("W", 30, "Arial");
  scriptfunctions::print("W", 30, "Courier New");
  drawframe();
  EXPECT_EQ(prints.fontcount(), 3u);

  prints.clear();
  EXPECT_EQ(prints.fontcount(), 0u);
  releasedevice();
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
