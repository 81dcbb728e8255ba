// What the frame's full-screen techniques compute, drawn from small textures
// into render targets of the window's size and read back: the blurs of one and
// two layers, the bright and alpha passes, the anti-aliasing and the HUD.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/statemanager.h"
#include "render/device.h"
#include "render/rendertargetset.h"
#include "tests/platform/graphicstest.h"
#include "tests/support/devicefixtures.h"
#include "tests/support/screenshots.h"

namespace {

using screenshots::Picture;

// Each test builds its source pictures in memory, sets the effect's parameters, draws a quad into
// a render target and compares single pixels read back from it. The fixture owns what the helpers
// create, so tests use the returned pointers and references without releasing them.
class PostTechniques : public ProgramDeviceTest {
 protected:
  void SetUp() override {
    ProgramDeviceTest::SetUp();
    // A fatal failure in the base class returns from its own SetUp but not from this one, so it
    // has to be checked before going on.
    if (HasFatalFailure()) return;
    CStateManager& manager = CStateManager::getinstance();
    manager.loadeffect();
    effect = manager.effect;
    ASSERT_NE(effect, nullptr);
    // The manager is a singleton that outlives the test, so its time step is kept for TearDown to
    // put back.
    dt = manager.dt;
    manager.dt = 0;
    screenluminosity = screenluminositytarget = 0;
  }
  // Textures and sets go before the base class's TearDown, while the fixture's device is still
  // there. After an early exit from SetUp both lists are empty and the loops do nothing.
  void TearDown() override {
    for (LPDIRECT3DTEXTURE9 t : textures) t->Release();
    for (TRenderTargetSet* set : sets) {
      set->release();
      delete set;
    }
    CStateManager::getinstance().dt = dt;
    ProgramDeviceTest::TearDown();
  }
  // Colours are row by row, the pixel (x, y) at y * width + x.
  LPDIRECT3DTEXTURE9 texture(const std::vector<D3DCOLOR>& argb) {
    textures.push_back(graphicstest::maketexture(device, width, height, argb));
    return textures.back();
  }
  LPDIRECT3DTEXTURE9 plain(D3DCOLOR c) { return texture(std::vector<D3DCOLOR>(width * height, c)); }
  // Sets live on the heap so that a returned reference stays valid when the vector grows. A set is
  // listed before it is created, so TearDown also releases one whose creation failed.
  TRenderTargetSet& target(uint32_t count = 1) {
    sets.push_back(new TRenderTargetSet);
    EXPECT_TRUE(sets.back()->create(width, height, D3DFMT_A8R8G8B8, D3DFMT_D24S8, false, count));
    return *sets.back();
  }
  // One full-screen quad of the technique into the set.
  void draw(TRenderTargetSet& set, LPDIRECT3DTEXTURE9 source, const char* technique) {
    ASSERT_TRUE(SUCCEEDED(set.bind()));
    // The clear must follow the bind, as it acts on the bound target. Pixels a technique leaves
    // alone then read as zero.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0);
    drawcolorcorrectedfull(source, technique);
    set.unbind();
  }

  LPD3DXEFFECT effect = nullptr;
  std::vector<LPDIRECT3DTEXTURE9> textures;
  std::vector<TRenderTargetSet*> sets;
  float dt = 0;
};

// One and a half levels of an 8-bit channel: room for the target's rounding and a little shader
// arithmetic.
constexpr float step = 1.5f / 255;

// A white column at x = 32 spreads along the blur's axis by the Gaussian's
// weights, one texel apart at a kernel spread of 2, and keeps its sum.
TEST_F(PostTechniques, BlursSpreadAlongTheirAxisByTheirWeights) {
  std::vector<D3DCOLOR> column(width * height, 0xff000000);
  for (int y = 0; y < height; ++y) column[y * width + 32] = 0xffffffff;
  LPDIRECT3DTEXTURE9 source = texture(column);
  effect->SetFloat("kernel_spread", 2);
  effect->SetInt("texture_size_x", width);
  effect->SetInt("texture_size_y", height);
  // The centre and four texels to each side: 0.2270 + 2 * 0.3865 is 1, which is why the sum is
  // kept.
  const float weights[] = {0.2270270f, 0.1945946f, 0.1216216f, 0.0540540f, 0.0162162f};

  TRenderTargetSet& across = target();
  draw(across, source, "HorBlurTech");
  Picture h = screenshots::target(across.gettexture());
  float sum = 0;
  for (int x = 0; x < width; ++x) sum += h.at(x, 20)[0];
  // Nine lit pixels, each rounded by up to half a level of 255, can drift by about 0.018 together.
  EXPECT_NEAR(sum, 1.0f, 0.02f);
  // Distance 5 lies just past the kernel and must be black, which pins its reach.
  for (int d = 0; d <= 5; ++d) {
    float expected = d < 5 ? weights[d] : 0;
    EXPECT_NEAR(h.at(32 + d, 20)[0], expected, step) << d;
    EXPECT_NEAR(h.at(32 - d, 20)[0], expected, step) << d;
  }
  EXPECT_NEAR(h.at(33, 0)[0], weights[1], step) << "every row alike";

  TRenderTargetSet& down = target();
  draw(down, source, "VerBlurTech");
  Picture v = screenshots::target(down.gettexture());
  // Along the column every sample is white, so the vertical blur leaves it unchanged and its
  // neighbour black.
  EXPECT_NEAR(v.at(32, 20)[0], 1.0f, step);
  EXPECT_NEAR(v.at(33, 20)[0], 0.0f, step);

  // Two layers at once, each by its weight.
  effect->SetTexture("blur_layer1", source);
  // Both layers share one picture, so the outputs can differ only by their weights: 2 * 0.2270 =
  // 0.454 at the first's centre, 0.5 * 0.1946 = 0.097 beside the second's.
  effect->SetTexture("blur_layer2", source);
  effect->SetFloat("bloom_blur_weights", 2.0f);
  effect->SetFloat("glow_blur_weights", 0.5f);
  TRenderTargetSet& both = target(2);
  draw(both, nullptr, "HorBlurTechMRT");
  Picture first = screenshots::target(both.gettexture()), second = screenshots::target(both.gettexture1());
  EXPECT_NEAR(first.at(32, 20)[0], 2 * weights[0], step);
  EXPECT_NEAR(second.at(33, 20)[0], 0.5f * weights[1], step);
}

TEST_F(PostTechniques, TheBrightPassKeepsWhatRisesAboveTheThresholdAndTheAlphaPassTheGlow) {
  const float threshold[3] = {0.6f, 0.7f, 0.9f};
  effect->SetFloatArray("bloom_threshold", threshold, 3);
  effect->SetFloat("brightpass_intensity", 1.0f);
  effect->SetTexture("blur_layer1", plain(0x00000000));  // no particles
  TRenderTargetSet& bright = target();
  draw(bright, plain(D3DCOLOR_XRGB(204, 128, 242)), "BrightPassTech");
  Picture b = screenshots::target(bright.gettexture());
  // Each channel is rescaled from its threshold up to one: 204 is 0.8, giving 0.2 / 0.4 = 0.5,
  // while 128 is about 0.5, below 0.7, and gives zero. Dividing by the small remainder magnifies
  // errors, hence blue's wider tolerance.
  EXPECT_NEAR(b.at(10, 10)[0], (0.8f - 0.6f) / 0.4f, 2 * step);
  EXPECT_NEAR(b.at(10, 10)[1], 0.0f, step);
  EXPECT_NEAR(b.at(10, 10)[2], (242 / 255.0f - 0.9f) / 0.1f, 6 * step);

  // Glow where the composite's alpha holds one, none at the background's 1 of 255.
  effect->SetFloat("alphapass_intensity", 2.0f);
  std::vector<D3DCOLOR> composite(width * height, D3DCOLOR_ARGB(1, 200, 200, 200));
  for (int x = 0; x < width / 2; ++x) composite[20 * width + x] = D3DCOLOR_ARGB(64, 200, 100, 0);
  TRenderTargetSet& glow = target();
  draw(glow, texture(composite), "AlphaPassTech");
  Picture g = screenshots::target(glow.gettexture());
  // Colour times alpha times intensity: 0.784 * 0.251 * 2 is about 0.394.
  EXPECT_NEAR(g.at(10, 20)[0], 200 / 255.0f * 64 / 255.0f * 2, 2 * step);
  EXPECT_NEAR(g.at(10, 20)[2], 0, step);
  // Plain multiplication would leave 0.0062 here, stored as 2 of 255 and above the tolerance, so
  // this checks that the faint alpha is really cut off.
  EXPECT_NEAR(g.at(50, 20)[0], 0, step);
  EXPECT_NEAR(g.at(10, 10)[0], 0, step);
}

// A flat picture stays as it is; a staircase edge gets in-between pixels.
TEST_F(PostTechniques, AntiAliasingSoftensEdgesAndLeavesFlatAreas) {
  const float rcp[2] = {1.0f / width, 1.0f / height}, opt[4] = {2.0f / width, 2.0f / height, 0.5f / width, 0.5f / height};
  effect->SetFloatArray("rcpFrame", rcp, 2);
  effect->SetFloatArray("rcpFrameOpt", opt, 4);
  std::vector<D3DCOLOR> stairs(width * height);
  // The edge runs along x = 2y, moving two pixels with each row, white on its right.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) stairs[y * width + x] = x > y * 2 ? 0xffffffff : 0xff000000;
  TRenderTargetSet& out = target();
  draw(out, texture(stairs), "FXAATech");
  Picture p = screenshots::target(out.gettexture());
  int between = 0;
  // The top and bottom four rows are left out, where the filter's samples could reach past the
  // picture.
  for (int y = 4; y < height - 4; ++y)
    for (int x = 0; x < width; ++x) {
      float v = p.at(x, y)[0];
      if (v > 0.1f && v < 0.9f) ++between;
      // More than four pixels from the edge along the row, the source colour must come through
      // unchanged.
      if (std::abs(x - 2 * y) > 4) EXPECT_NEAR(v, stairs[y * width + x] == 0xffffffff ? 1.0f : 0.0f, step) << x << "," << y;
    }
  // A plain copy would give no in-between pixels at all.
  EXPECT_GT(between, 20);
}

// Both quads go into one bind, since the draw helper would clear the first before the second.
TEST_F(PostTechniques, HudImagesBlendAtTheLayersOpacityAndBarsFillToTheirAmount) {
  TRenderTargetSet& screen = target();
  ASSERT_TRUE(SUCCEEDED(screen.bind()));
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff000000, 1, 0);
  effect->SetFloat("hud_alpha", 0.5f);
  // The upper half: white at half opacity over black gives 0.5.
  drawcolorcorrectedquad(plain(0xffffffff), 0, 0, 1, 0.5f, "HUDTech");
  effect->SetFloat("hud_alpha", 1.0f);
  effect->SetTexture("blur_layer1", plain(D3DCOLOR_XRGB(255, 0, 0)));
  effect->SetFloat("bar_amount_value", 0.25f);
  // The lower half, filled over the left quarter of its width: x = 8 lies inside the bar, x = 40
  // beyond it, where the black background stays.
  drawcolorcorrectedquad(plain(0xffffffff), 0, 0.5f, 1, 1, "HUDBarTech");
  screen.unbind();
  Picture p = screenshots::target(screen.gettexture());
  EXPECT_NEAR(p.at(30, 10)[1], 0.5f, 2 * step);
  EXPECT_NEAR(p.at(8, 40)[0], 1.0f, step) << "the filled part, tinted by the gradient";
  EXPECT_NEAR(p.at(8, 40)[1], 0.0f, step);
  EXPECT_NEAR(p.at(40, 40)[0], 0.0f, step) << "beyond the amount";
}

}  // namespace
