// The device helpers on the program's own device, read back as pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "core/gameparams.h"
#include "app/statemanager.h"
#include "platform/testing/graphics_readback.h"
#include "render/device.h"
#include "tests/platform/graphicstest.h"
#include "tests/support/devicefixtures.h"

using graphicstest::hex;
using graphicstest::near;
using graphicstest::pixel;

namespace {

// Texels run row by row from the top, so texel (x, y) is at y * width + x. Red steps by 4 a column
// and green by 5 a row, so neighbouring texels differ and a shifted or mirrored picture shows up.
// D3DCOLOR_ARGB keeps only the low byte of each component, so the colours repeat past 64 columns
// or 52 rows.
std::vector<D3DCOLOR> gradient(int width, int height) {
  std::vector<D3DCOLOR> pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.push_back(D3DCOLOR_ARGB(0xff, x * 4, y * 5, 0x80));
  return pixels;
}

// Counts the pixels of the device's current picture, from its top left, that are not near the
// expected ones. expected must hold at least width * height colours in gradient's row order. One
// Pixels object serves the whole loop.
int mismatches(LPDIRECT3DDEVICE9 device, const std::vector<D3DCOLOR>& expected, int width, int height) {
  int wrong = 0;
  graphicstest::Pixels pixels(device);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (!near(pixels.at(x, y), expected[y * width + x])) ++wrong;
  return wrong;
}


}  // namespace

// Uses no fixture, because it expects the program to have no device. After the failed creation
// both getters must give null, so a half-made Direct3D object may not stay behind, and releasing
// must then be harmless.
TEST(ProgramDevice, ADeviceThatCannotBeMadeIsReportedAndLeavesNone) {
  EXPECT_FALSE(createdevice(nullptr));
  EXPECT_EQ(getdevice(), nullptr);
  EXPECT_EQ(getdirect3d(), nullptr);
  releasedevice();  // with nothing to release
}

TEST_F(ProgramDeviceTest, StartsWithTheFixedStates) {
  auto state = [&](D3DRENDERSTATETYPE s) {
    DWORD v = 0;
    device->GetRenderState(s, &v);
    return v;
  };
  auto sampler = [&](DWORD unit, D3DSAMPLERSTATETYPE s) {
    DWORD v = 0;
    device->GetSamplerState(unit, s, &v);
    return v;
  };
  // Direct3D culls counter-clockwise faces unless told otherwise. This setup culls clockwise ones,
  // so meshes wound counter-clockwise on the screen are the visible ones.
  EXPECT_EQ(state(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_CW));
  EXPECT_EQ(state(D3DRS_LIGHTING), static_cast<DWORD>(FALSE));
  EXPECT_EQ(state(D3DRS_ZENABLE), static_cast<DWORD>(D3DZB_TRUE));
  EXPECT_EQ(state(D3DRS_DIFFUSEMATERIALSOURCE), static_cast<DWORD>(D3DMCS_MATERIAL));
  EXPECT_EQ(sampler(0, D3DSAMP_MAGFILTER), static_cast<DWORD>(D3DTEXF_LINEAR));
  // Only the minifying filter of unit 0 is anisotropic. Unit 1, checked below, is linear
  // throughout.
  EXPECT_EQ(sampler(0, D3DSAMP_MINFILTER), static_cast<DWORD>(D3DTEXF_ANISOTROPIC));
  EXPECT_EQ(sampler(0, D3DSAMP_MIPFILTER), static_cast<DWORD>(D3DTEXF_LINEAR));
  for (D3DSAMPLERSTATETYPE s : {D3DSAMP_MIPFILTER, D3DSAMP_MAGFILTER, D3DSAMP_MINFILTER})
    EXPECT_EQ(sampler(1, s), static_cast<DWORD>(D3DTEXF_LINEAR));
  // GetBackBuffer adds a reference, which the Release at the end gives back.
  IDirect3DSurface9* back = nullptr;
  device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
  D3DSURFACE_DESC desc;
  back->GetDesc(&desc);
  EXPECT_EQ(desc.Width, static_cast<UINT>(width));
  EXPECT_EQ(desc.Height, static_cast<UINT>(height));
  EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
  back->Release();
}

TEST_F(ProgramDeviceTest, AFullScreenQuadShowsItsTextureUprightTexelForPixel) {
  std::vector<D3DCOLOR> texels = gradient(width, height);
  IDirect3DTexture9* texture = graphicstest::maketexture(device, width, height, texels);
  drawscreenquadfull(texture, false);
  EXPECT_EQ(pixel(device, 0, 0), texels[0]) << "the top-left texel at the window's top left";
  EXPECT_EQ(pixel(device, width - 1, height - 1), texels.back());
  EXPECT_EQ(mismatches(device, texels, width, height), 0) << "not shifted, not blurred";

  // On a smaller target the quad still takes off half a pixel of the window.
  IDirect3DTexture9* target = nullptr;
  // Direct3D makes render targets only in the default pool. The assertion stops the test here on
  // failure, before target is dereferenced.
  ASSERT_EQ(device->CreateTexture(width / 2, height / 2, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                  &target, nullptr),
            D3D_OK);
  std::vector<D3DCOLOR> small = gradient(width / 2, height / 2);
  IDirect3DTexture9* smalltexture = graphicstest::maketexture(device, width / 2, height / 2, small);
  IDirect3DSurface9 *surface = nullptr, *back = nullptr;
  target->GetSurfaceLevel(0, &surface);
  // Keeps the back buffer so that it can be put back. Setting render target 0 also resets the
  // viewport to the whole of the new target, so the quad below covers the small one.
  device->GetRenderTarget(0, &back);
  device->SetRenderTarget(0, surface);
  // Half a pixel of the window is only a quarter of a pixel on this target, which is half as wide
  // and high.
  drawscreenquadfull(smalltexture, false);
  // The target must be unbound before the next draw samples it, since a texture cannot be read
  // while it is being rendered to.
  device->SetRenderTarget(0, back);
  // Shown on the back buffer's top left, one pixel for one texel.
  drawscreenquad(target, false, 0, 0, 0.5f, 0.5f);
  // Counted by hand rather than with mismatches, which would do as well: only the top-left quarter
  // of the window holds the small picture, and small has rows of width / 2 texels.
  int wrong = 0;
  graphicstest::Pixels pixels(device);
  for (int y = 0; y < height / 2; ++y)
    for (int x = 0; x < width / 2; ++x)
      if (!near(pixels.at(x, y), small[y * (width / 2) + x])) ++wrong;
  EXPECT_EQ(wrong, 0);
  back->Release();
  surface->Release();
  target->Release();
  smalltexture->Release();
  texture->Release();
}

TEST_F(ProgramDeviceTest, ALineBetweenTwoWorldPointsLandsOnTheirPixels) {
  D3DXMATRIX view, projection, viewprojection;
  D3DXVECTOR3 eye(0, 0, 5), at(0, 0, 0), up(0, 1, 0);
  D3DXMatrixLookAtRH(&view, &eye, &at, &up);
  // A field of view of 90 degrees seen from 5 units away shows 5 units above and below the centre.
  // The line at y = 0.3 is therefore at 0.06 in clip space; in a window 48 pixels high that is (1
  // - 0.06) / 2 * 48 = 22.56, so row 23.
  D3DXMatrixPerspectiveFovRH(&projection, D3DX_PI / 2, static_cast<float>(width) / height, 0.1f, 100);
  D3DXMatrixMultiply(&viewprojection, &view, &projection);
  // drawline gets world points and relies on these device transforms. The product above is kept
  // apart to predict the pixels independently.
  setcameratransforms(view, projection);
  const D3DCOLOR red = D3DCOLOR_XRGB(0xff, 0, 0);
  struct Case {
    D3DXVECTOR3 from, to;
  };
  // One line across and one upright, off the pixel centres.
  const Case cases[] = {{D3DXVECTOR3(-1.5f, 0.3f, 0), D3DXVECTOR3(1.5f, 0.3f, 0)},
                        {D3DXVECTOR3(-0.7f, -1.2f, 0), D3DXVECTOR3(-0.7f, 1.2f, 0)}};
  for (const Case& c : cases) {
    // Clears colour and depth for each case, so the first line can neither be mistaken for the
    // second nor hide it.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1, 0);
    drawline(c.from, c.to, red, red);
    // The samples stay away from both ends, where the rasteriser's rule for a line's last pixel
    // could decide the result.
    for (float t : {0.2f, 0.35f, 0.5f, 0.65f, 0.8f}) {
      D3DXVECTOR3 p = c.from + (c.to - c.from) * t, clip;
      D3DXVec3TransformCoord(&clip, &p, &viewprojection);
      // Direct3D's pixel centres sit on whole numbers of its screen coordinates.
      int x = static_cast<int>(std::lround((clip.x + 1) / 2 * width));
      int y = static_cast<int>(std::lround((1 - clip.y) / 2 * height));
      EXPECT_EQ(pixel(device, x, y), red) << "at " << t << ": pixel " << x << ", " << y;
    }
    // A fifth of the length past the end, still in view: the first line ends at x = 1.5 and is 3
    // long, so the point is at x = 2.1. It must keep the clear colour.
    D3DXVECTOR3 beyond = c.to + (c.to - c.from) * 0.2f, clip;
    D3DXVec3TransformCoord(&clip, &beyond, &viewprojection);
    int x = static_cast<int>(std::lround((clip.x + 1) / 2 * width));
    int y = static_cast<int>(std::lround((1 - clip.y) / 2 * height));
    EXPECT_EQ(pixel(device, x, y), 0xff000000u) << "past its end";
  }
}

TEST_F(ProgramDeviceTest, TheBlendFlagBlendsThatQuadAndLeavesBlendingOff) {
  IDirect3DTexture9* halfwhite = graphicstest::maketexture(device, 1, 1, {D3DCOLOR_ARGB(0x80, 0xff, 0xff, 0xff)});
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(0xff, 0, 0), 1, 0);
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  drawscreenquad(halfwhite, true, 0, 0, 0.5f, 1);
  // Alpha 0x80 is 128 / 255, about half. White over red leaves red at 0xff and raises green and
  // blue from 0 to about 0x80.
  EXPECT_TRUE(near(pixel(device, 10, 10), D3DCOLOR_XRGB(0xff, 0x80, 0x80))) << hex(pixel(device, 10, 10));
  EXPECT_EQ(pixel(device, 50, 10), D3DCOLOR_XRGB(0xff, 0, 0)) << "outside the quad";

  // Blending is switched on by hand here, so the check below tells switching it off apart from
  // restoring the former state.
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  drawscreenquad(halfwhite, true, 0.5f, 0, 1, 1);
  DWORD blending = TRUE;
  device->GetRenderState(D3DRS_ALPHABLENDENABLE, &blending);
  EXPECT_EQ(blending, static_cast<DWORD>(FALSE)) << "off afterwards even when it was on before";
  drawscreenquad(halfwhite, false, 0, 0, 1, 1);
  // The texture's alpha is still 0x80, so pure white can only come from a draw that ignores it.
  EXPECT_EQ(pixel(device, 10, 10), D3DCOLOR_XRGB(0xff, 0xff, 0xff)) << "the next quad is not blended";
  halfwhite->Release();
}

TEST_F(ProgramDeviceTest, AColourCorrectedQuadIsBlackAtLuminosityMinusOneAndItsTextureAtZero) {
  // Levels start at -1 and their scripts fade them in to 0; the menus and
  // slide shows draw at 0.
  CStateManager& manager = CStateManager::getinstance();
  manager.loadeffect();  // the effect file on this test's device
  ASSERT_NE(manager.effect, nullptr);
  std::vector<D3DCOLOR> texels = gradient(width, height);
  IDirect3DTexture9* texture = graphicstest::maketexture(device, width, height, texels);
  float dt = manager.dt;
  // Each colour-corrected draw moves the luminosity on by dt. With dt at 0 the values set below
  // are the ones drawn with.
  manager.dt = 0;

  // The current value and its target are set together here and below, so there is nothing left to
  // fade.
  screenluminosity = -1;
  settargetluminosity(-1);
  drawcolorcorrectedfull(texture, "NothingTech");
  EXPECT_EQ(pixel(device, 20, 20), 0xff000000u);
  EXPECT_EQ(pixel(device, 63, 47), 0xff000000u);

  screenluminosity = 0;
  settargetluminosity(0);
  drawcolorcorrectedfull(texture, "NothingTech");
  EXPECT_EQ(mismatches(device, texels, width, height), 0) << "the texture as it is";

  screenluminosity = -0.5f;
  settargetluminosity(-0.5f);
  IDirect3DTexture9* plain = graphicstest::maketexture(device, 1, 1, {D3DCOLOR_XRGB(0x40, 0x80, 0xc0)});
  drawcolorcorrectedquad(plain, 0, 0, 0.5f, 0.5f, "NothingTech");
  // Below zero the colour is scaled towards black: at -0.5, 0x40, 0x80 and 0xc0 are halved to
  // 0x20, 0x40 and 0x60.
  EXPECT_TRUE(near(pixel(device, 20, 20), D3DCOLOR_XRGB(0x20, 0x40, 0x60))) << hex(pixel(device, 20, 20));
  // This pixel still holds the full-screen picture drawn at luminosity 0, since the small quad
  // ends at the middle of the window.
  EXPECT_EQ(pixel(device, 40, 40), texels[40 * width + 40]) << "outside the quad";

  screenluminosity = 0.5f;
  settargetluminosity(0.5f);
  drawcolorcorrectedquad(plain, 0, 0, 0.5f, 0.5f, "NothingTech");
  // Above zero the colour moves towards white by that share of what is left: 0x40 is 64, and 64 +
  // (255 - 64) / 2 = 159.5, about 0xa0.
  EXPECT_TRUE(near(pixel(device, 20, 20), D3DCOLOR_XRGB(0xa0, 0xc0, 0xe0))) << "half way to white "
                                                                            << hex(pixel(device, 20, 20));

  plain->Release();
  texture->Release();
  // The manager's dt and the luminosity are shared by the whole process, so they are put back for
  // the tests that follow.
  manager.dt = dt;
  screenluminosity = 0;
  settargetluminosity(0);
}
