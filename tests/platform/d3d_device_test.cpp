// The device's states, targets and objects as Direct3D keeps them, and the
// picture on OpenGL as Direct3D would show it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <cstdlib>

#include "platform/testing/graphics_readback.h"
#include "platform/testing/recording.h"
#include "tests/platform/graphicstest.h"

using graphicstest::hex;
using graphicstest::near;
using graphicstest::pixel;

namespace {

// Laid out as D3DFVF_XYZ | D3DFVF_DIFFUSE reads it. The tests leave the transforms at identity, so
// x and y run from -1 to 1 with y upwards, and z is the depth.
struct ColorVertex {
  float x, y, z;
  D3DCOLOR color;
};
// Laid out as D3DFVF_XYZRHW | D3DFVF_DIFFUSE reads it. The position is already in pixels, with y
// downwards, and skips the transforms.
struct ScreenVertex {
  float x, y, z, rhw;
  D3DCOLOR color;
};
struct TexturedVertex {
  float x, y, z;
  float u, v;
};

// Passes the vertices in the order given, since their winding decides whether the triangle is
// culled. The vertex format stays set on the device afterwards.
void drawtriangle(LPDIRECT3DDEVICE9 device, ColorVertex a, ColorVertex b, ColorVertex c) {
  const ColorVertex v[3] = {a, b, c};
  device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
  EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof(ColorVertex)), D3D_OK);
}

// Bottom is 1 and top is 0, so (0, 0) is the top left corner and y grows downwards. A z of 0 comes
// out at depth 0.5, in the middle of the range.
D3DXMATRIX screenunits() {
  D3DXMATRIX m;
  D3DXMatrixOrthoOffCenterRH(&m, 0, 1, 1, 0, -1, 1);
  return m;
}

// A quad over the whole target in screen units, moved by half a pixel of a
// window of the given size, as the game's screen quads are.
void drawscreenunitsquad(LPDIRECT3DDEVICE9 device, float windowwidth, float windowheight) {
  // Direct3D 9 puts pixel centres on whole coordinates but texel centres on halves, which this
  // shift makes up for. For a window 64 wide it is 0.5 / 64, or 0.0078125 of the width.
  float hx = 0.5f / windowwidth, hy = 0.5f / windowheight;
  // The strip runs top right, top left, bottom right, bottom left, so it winds counter-clockwise
  // on the screen. Under D3D's starting cull mode it would vanish.
  const TexturedVertex v[4] = {
      {1 - hx, 0 - hy, 0, 1, 0}, {0 - hx, 0 - hy, 0, 0, 0}, {1 - hx, 1 - hy, 0, 1, 1}, {0 - hx, 1 - hy, 0, 0, 1}};
  // Relies on the default constructor to make an identity matrix.
  D3DXMATRIX identity, projection = screenunits();
  device->SetTransform(D3DTS_WORLD, &identity);
  device->SetTransform(D3DTS_VIEW, &identity);
  device->SetTransform(D3DTS_PROJECTION, &projection);
  device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
  EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(TexturedVertex)), D3D_OK);
}

// Rows from the top, red growing with x and green with y. At 64 by 48 the largest values are 252
// and 235, so nothing overflows its byte and no two pixels share a colour.
std::vector<D3DCOLOR> gradient(int width, int height) {
  std::vector<D3DCOLOR> pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.push_back(D3DCOLOR_ARGB(0xff, x * 4, y * 5, 0x80));
  return pixels;
}

}  // namespace

TEST(GraphicsDevice, StatesReadBackAndStartWhereDirect3DStartsThem) {
  CallLog log;
  LPDIRECT3DDEVICE9 device = testing_createrecordingdevice(&log, 64, 48);
  struct Case {
    D3DRENDERSTATETYPE state;
    DWORD start;
    DWORD set;
  };
  const Case cases[] = {
      {D3DRS_ZENABLE, D3DZB_TRUE, D3DZB_FALSE},  // on: the device has an automatic depth buffer
      {D3DRS_CULLMODE, D3DCULL_CCW, D3DCULL_CW},
      {D3DRS_ZFUNC, D3DCMP_LESSEQUAL, D3DCMP_GREATER},
      {D3DRS_ZWRITEENABLE, TRUE, FALSE},
      {D3DRS_ALPHABLENDENABLE, FALSE, TRUE},
      {D3DRS_SRCBLEND, D3DBLEND_ONE, D3DBLEND_SRCALPHA},
      {D3DRS_DESTBLEND, D3DBLEND_ZERO, D3DBLEND_INVSRCALPHA},
      {D3DRS_LIGHTING, TRUE, FALSE},
      {D3DRS_STENCILMASK, 0xffffffffu, 0x0fu},
      {D3DRS_COLORWRITEENABLE, 0xfu, D3DCOLORWRITEENABLE_RED},
      {D3DRS_FILLMODE, D3DFILL_SOLID, D3DFILL_WIREFRAME},
      {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1, D3DMCS_MATERIAL},
  };
  for (const Case& c : cases) {
    // A value no state here starts with, so a GetRenderState that succeeds without writing is
    // noticed.
    DWORD value = 0xdeadbeef;
    EXPECT_EQ(device->GetRenderState(c.state, &value), D3D_OK);
    EXPECT_EQ(value, c.start) << c.state;
    EXPECT_EQ(device->SetRenderState(c.state, c.set), D3D_OK);
    device->GetRenderState(c.state, &value);
    EXPECT_EQ(value, c.set) << c.state;
  }
  // Sampler states belong to one texture unit. Unit 3 is changed and unit 2 read, to show that the
  // change does not spread.
  DWORD value = 0;
  EXPECT_EQ(device->GetSamplerState(3, D3DSAMP_MINFILTER, &value), D3D_OK);
  EXPECT_EQ(value, static_cast<DWORD>(D3DTEXF_POINT));
  device->SetSamplerState(3, D3DSAMP_MINFILTER, D3DTEXF_ANISOTROPIC);
  device->GetSamplerState(3, D3DSAMP_MINFILTER, &value);
  EXPECT_EQ(value, static_cast<DWORD>(D3DTEXF_ANISOTROPIC));
  device->GetSamplerState(2, D3DSAMP_MINFILTER, &value);
  EXPECT_EQ(value, static_cast<DWORD>(D3DTEXF_POINT)) << "units are apart";

  D3DXMATRIX view, back;
  D3DXMatrixTranslation(&view, 1, 2, 3);
  device->SetTransform(D3DTS_VIEW, &view);
  device->GetTransform(D3DTS_VIEW, &back);
  EXPECT_EQ(back, view);
  device->GetTransform(D3DTS_WORLD, &back);
  // The world transform was not set, so it must still be the identity, untouched by the new view.
  EXPECT_EQ(back, D3DXMATRIX());

  // The values just outside the valid ones: state 0, the count that follows the last state, and
  // the first unit past the last sampler.
  EXPECT_EQ(device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(0), 1), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->SetRenderState(D3DRS_COUNT_, 1), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->SetSamplerState(D3D_MAXSAMPLERS, D3DSAMP_MINFILTER, 1), D3DERR_INVALIDCALL);
  device->Release();
}

TEST(GraphicsDevice, TargetsCarryTheViewportAndScenesDoNotNest) {
  CallLog log;
  LPDIRECT3DDEVICE9 device = testing_createrecordingdevice(&log, 64, 48);
  IDirect3DSurface9* back = nullptr;
  // Each Get call hands out a reference that the caller must release. This one is kept to the end
  // of the target checks, to put the back buffer back.
  ASSERT_EQ(device->GetRenderTarget(0, &back), D3D_OK);
  IDirect3DSurface9* same = nullptr;
  device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &same);
  EXPECT_EQ(back, same);
  same->Release();
  IDirect3DSurface9* none = nullptr;
  EXPECT_EQ(device->GetRenderTarget(1, &none), D3DERR_NOTFOUND);

  IDirect3DTexture9* target = nullptr;
  ASSERT_EQ(device->CreateTexture(16, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target, nullptr),
            D3D_OK);
  IDirect3DSurface9* surface = nullptr;
  target->GetSurfaceLevel(0, &surface);
  EXPECT_EQ(device->SetRenderTarget(0, surface), D3D_OK);
  D3DVIEWPORT9 v;
  // No viewport was set by the test: binding the target alone made it cover the whole 16 by 8
  // surface.
  device->GetViewport(&v);
  EXPECT_EQ(v.Width, 16u);
  EXPECT_EQ(v.Height, 8u);
  // Starts at x 8 and is 16 wide, so it would reach 24 on a target 16 wide.
  D3DVIEWPORT9 outside{8, 0, 16, 8, 0, 1};
  EXPECT_EQ(device->SetViewport(&outside), D3DERR_INVALIDCALL) << "a viewport must fit its target";
  // The device holds the target it draws into even when its owner lets go.
  surface->Release();
  target->Release();
  IDirect3DSurface9* held = nullptr;
  // The test has no reference to the target left, so only the device's own can have kept it alive.
  ASSERT_EQ(device->GetRenderTarget(0, &held), D3D_OK);
  D3DSURFACE_DESC desc;
  held->GetDesc(&desc);
  EXPECT_EQ(desc.Width, 16u);
  held->Release();
  // Binding the back buffer again makes the device let go of the small target and widens the
  // viewport to 64.
  device->SetRenderTarget(0, back);
  device->GetViewport(&v);
  EXPECT_EQ(v.Width, 64u);
  EXPECT_EQ(device->SetRenderTarget(0, nullptr), D3DERR_INVALIDCALL) << "target 0 cannot be unbound";
  back->Release();

  // A second BeginScene, a Present inside the scene and a second EndScene are each refused, and
  // the refusals leave the open scene as it was: the first EndScene still succeeds.
  EXPECT_EQ(device->BeginScene(), D3D_OK);
  EXPECT_EQ(device->BeginScene(), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->EndScene(), D3D_OK);
  EXPECT_EQ(device->EndScene(), D3DERR_INVALIDCALL);

  device->SetDepthStencilSurface(nullptr);
  EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1, 0), D3DERR_INVALIDCALL) << "no depth buffer to clear";
  // A colour clear does not need the depth buffer, so it works with none bound.
  EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0), D3D_OK);
  device->Release();
}

TEST_F(DrawingTest, ObjectsReleasedAfterTheDeviceDoNothing) {
  IDirect3DTexture9* texture = graphicstest::maketexture(device, 2, 2, {0, 0, 0, 0});
  IDirect3DTexture9* target = nullptr;
  device->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_R32F, D3DPOOL_DEFAULT, &target, nullptr);
  IDirect3DSurface9* level = nullptr;
  target->GetSurfaceLevel(0, &level);
  // The target, the buffers and the texture are bound before the device goes, so its release has
  // to deal with objects that both it and the test hold.
  device->SetRenderTarget(0, level);
  IDirect3DVertexBuffer9* vertices = nullptr;
  device->CreateVertexBuffer(64, D3DUSAGE_WRITEONLY, D3DFVF_XYZ, D3DPOOL_DEFAULT, &vertices, nullptr);
  IDirect3DIndexBuffer9* indices = nullptr;
  device->CreateIndexBuffer(12, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &indices, nullptr);
  device->SetStreamSource(0, vertices, 0, 12);
  device->SetTexture(0, texture);
  std::string path = graphicstest::writeeffect(
      "released_effect.fxo", {{"Plain", {graphicstest::clipvertex, "out vec4 c; void main() { c = vec4(1.0); }", {}}}});
  LPD3DXEFFECT effect = nullptr;
  ASSERT_EQ(D3DXCreateEffectFromFileA(device, path.c_str(), nullptr, nullptr, 0, nullptr, &effect, nullptr), D3D_OK);
  effect->SetTexture("nothing", texture);

  device->Release();
  // The fixture's pointer is cleared because the device it pointed to has been released.
  device = nullptr;

  D3DLOCKED_RECT locked;
  // The objects are still valid to call, but with no device behind them they refuse the work
  // instead of reaching for it.
  EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
  void* bytes = nullptr;
  EXPECT_EQ(vertices->Lock(0, 0, &bytes, 0), D3DERR_INVALIDCALL);
  // Starts at 7, so the 0 expected below must have been written by the failing Begin.
  UINT passes = 7;
  effect->SetTechnique("Plain");
  EXPECT_EQ(effect->Begin(&passes, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(passes, 0u);
  effect->Release();
  // The surface goes before the texture it is a level of, and every object goes after the device.
  // None of these releases may touch the device again.
  level->Release();
  target->Release();
  indices->Release();
  vertices->Release();
  texture->Release();
}

TEST_F(DrawingTest, ClearFillsTheViewportWithTheArgbColour) {
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1, 0), D3D_OK);
  // Covers x 8 to 23 and y 4 to 15: the last pixel is the start plus the size less one. The checks
  // below take both corners and a neighbour on three sides.
  D3DVIEWPORT9 inner{8, 4, 16, 12, 0, 1};
  device->SetViewport(&inner);
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_ARGB(0xff, 0x33, 0x66, 0x99), 1, 0), D3D_OK);
  EXPECT_EQ(pixel(device, 8, 4), 0xff336699u) << "the viewport's first pixel";
  EXPECT_EQ(pixel(device, 23, 15), 0xff336699u) << "its last";
  EXPECT_EQ(pixel(device, 7, 4), 0xff000000u);
  EXPECT_EQ(pixel(device, 24, 15), 0xff000000u);
  EXPECT_EQ(pixel(device, 8, 16), 0xff000000u);
  // Rectangles are cut to the viewport.
  const D3DRECT rects[] = {{0, 0, 10, 6}};
  // The rectangle covers x 0 to 9 and y 0 to 5, its right and bottom edges left out. Cut to the
  // viewport, only x 8 to 9 and y 4 to 5 turn red, so (5, 2) stays black although it lies inside
  // the rectangle.
  device->Clear(1, rects, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0xff, 0, 0), 1, 0);
  EXPECT_EQ(pixel(device, 9, 5), 0xffff0000u);
  EXPECT_EQ(pixel(device, 10, 5), 0xff336699u);
  EXPECT_EQ(pixel(device, 5, 2), 0xff000000u);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  EXPECT_EQ(pixel(device, 9, 5), 0xffff0000u) << "the back buffer keeps its picture after Present";
}

TEST_F(DrawingTest, TheWindingThatDirect3DCullsIsCulled) {
  // Left: clockwise on the screen (top left, top middle, bottom left).
  // Right: counter-clockwise (top right, top middle, bottom right).
  const D3DCOLOR green = D3DCOLOR_XRGB(0, 0xff, 0);
  struct Case {
    D3DCULL cull;
    bool left, right;
  };
  // The mode names the winding that is dropped: D3DCULL_CW removes the clockwise left triangle and
  // keeps the right one.
  const Case cases[] = {{D3DCULL_NONE, true, true}, {D3DCULL_CW, false, true}, {D3DCULL_CCW, true, false}};
  for (const Case& c : cases) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1, 0);
    device->SetRenderState(D3DRS_CULLMODE, c.cull);
    drawtriangle(device, {-1, 1, 0.5f, green}, {0, 1, 0.5f, green}, {-1, -1, 0.5f, green});
    drawtriangle(device, {1, 1, 0.5f, green}, {0, 1, 0.5f, green}, {1, -1, 0.5f, green});
    // Each triangle fills the outer upper part of its half, so x 4 lies well inside the left one
    // and x 60 inside the right one.
    EXPECT_EQ(pixel(device, 4, 10) == green, c.left) << "transformed, cull " << c.cull;
    EXPECT_EQ(pixel(device, 60, 10) == green, c.right) << "transformed, cull " << c.cull;

    // Pretransformed vertices wind on the screen as they are given.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff000000, 1, 0);
    // The same two triangles in pixels of a 64 by 48 target. With y downwards in the data the
    // turning sense must still be judged as seen on the screen.
    const ScreenVertex cw[3] = {{0, 0, 0.5f, 1, green}, {32, 0, 0.5f, 1, green}, {0, 48, 0.5f, 1, green}};
    const ScreenVertex ccw[3] = {{64, 0, 0.5f, 1, green}, {32, 0, 0.5f, 1, green}, {64, 48, 0.5f, 1, green}};
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, cw, sizeof(ScreenVertex));
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, ccw, sizeof(ScreenVertex));
    EXPECT_EQ(pixel(device, 4, 10) == green, c.left) << "pretransformed, cull " << c.cull;
    EXPECT_EQ(pixel(device, 60, 10) == green, c.right) << "pretransformed, cull " << c.cull;
  }
}

TEST_F(DrawingTest, DepthRunsFromZeroToOne) {
  const D3DCOLOR red = D3DCOLOR_XRGB(0xff, 0, 0), blue = D3DCOLOR_XRGB(0, 0, 0xff), green = D3DCOLOR_XRGB(0, 0xff, 0);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1, 0);
  // In front of the near plane of a [0, 1] depth range: clipped away.
  drawtriangle(device, {-1, 1, -0.5f, red}, {3, 1, -0.5f, red}, {-1, -3, -0.5f, red});
  // A depth of -0.5 is inside OpenGL's usual clip range of -1 to 1, so the triangle would show if
  // that range were in force.
  EXPECT_EQ(pixel(device, 32, 24), 0xff000000u);

  // Reaches to 3 and -3, twice the size of the view, so that after clipping a single triangle
  // covers every pixel.
  drawtriangle(device, {-1, 1, 0.25f, green}, {3, 1, 0.25f, green}, {-1, -3, 0.25f, green});
  EXPECT_EQ(pixel(device, 32, 24), green);
  IDirect3DSurface9* depth = nullptr;
  ASSERT_EQ(device->GetDepthStencilSurface(&depth), D3D_OK);
  std::vector<float> values;
  UINT w = 0, h = 0;
  ASSERT_TRUE(testing_readsurface(depth, &values, &w, &h));
  // The values come four to a pixel, with the depth in the first, hence the row times the width
  // plus the column, times 4.
  EXPECT_NEAR(values[(24 * w + 32) * 4], 0.25f, 1e-5f) << "depth is the clip z as it is";
  depth->Release();

  // The stored depth is 0.25. With LESS, 0.5 fails and leaves the green, while 0.1 passes and
  // turns the pixel blue.
  device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
  drawtriangle(device, {-1, 1, 0.5f, red}, {3, 1, 0.5f, red}, {-1, -3, 0.5f, red});
  EXPECT_EQ(pixel(device, 32, 24), green) << "behind";
  drawtriangle(device, {-1, 1, 0.1f, blue}, {3, 1, 0.1f, blue}, {-1, -3, 0.1f, blue});
  EXPECT_EQ(pixel(device, 32, 24), blue) << "in front";
}

TEST_F(DrawingTest, TexelsLandUprightOnPixelsOfTheBackBufferAndOfSmallerTargets) {
  // The game's quads take off half a pixel of the window's size even on
  // smaller targets; on every target each pixel must show exactly its texel.
  // Their corners wind counter-clockwise, which the game's culling keeps.
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  // Point sampling shows a picture that is off by a whole texel. Linear sampling also shows
  // smaller offsets, because neighbouring texels would then blend.
  for (DWORD filter : {D3DTEXF_POINT, D3DTEXF_LINEAR}) {
    device->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
    std::vector<D3DCOLOR> full = gradient(width, height);
    IDirect3DTexture9* texture = graphicstest::maketexture(device, width, height, full);
    device->SetTexture(0, texture);
    drawscreenunitsquad(device, width, height);
    int wrong = 0;
    graphicstest::Pixels pixels(device);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (!near(pixels.at(x, y), full[y * width + x])) ++wrong;
    EXPECT_EQ(wrong, 0) << "pixels of the back buffer off their texel, filter " << filter;
    EXPECT_EQ(pixel(device, 0, 0), full[0]) << "top-left texel at the top left";

    // On a target 32 wide, the window's half pixel of 0.5 / 64 comes to only a quarter of a pixel,
    // and each pixel must still show its own texel.
    const int tw = width / 2, th = height / 2;
    std::vector<D3DCOLOR> half = gradient(tw, th);
    IDirect3DTexture9* small = graphicstest::maketexture(device, tw, th, half);
    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(device->CreateTexture(tw, th, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target, nullptr),
              D3D_OK);
    IDirect3DSurface9 *surface = nullptr, *back = nullptr;
    target->GetSurfaceLevel(0, &surface);
    device->GetRenderTarget(0, &back);
    device->SetRenderTarget(0, surface);
    device->SetTexture(0, small);
    // Takes the window's size, not the target's, as the comment at the top of the test describes.
    drawscreenunitsquad(device, width, height);
    std::vector<float> rgba;
    ASSERT_TRUE(testing_readsurface(surface, &rgba, nullptr, nullptr));
    wrong = 0;
    for (int i = 0; i < tw * th; ++i) {
      // The surface reads back as red, green, blue and alpha from 0 to 1, while the macro takes
      // alpha first. Rounding, not cutting, keeps a value such as 0.4999 of a step from falling to
      // the byte below.
      D3DCOLOR got = D3DCOLOR_ARGB(std::lround(rgba[i * 4 + 3] * 255), std::lround(rgba[i * 4] * 255),
                                   std::lround(rgba[i * 4 + 1] * 255), std::lround(rgba[i * 4 + 2] * 255));
      if (!near(got, half[i])) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "pixels of the half-size target off their texel, filter " << filter;
    // The back buffer and an empty texture unit come first, so the device is not using the objects
    // released next, and the second filter starts from the back buffer again.
    device->SetRenderTarget(0, back);
    device->SetTexture(0, nullptr);
    back->Release();
    surface->Release();
    target->Release();
    small->Release();
    texture->Release();
  }
}

TEST(GraphicsDevice, ADeviceWhoseWindowIsGoneDrawsNothingAndReleasesCleanly) {
  // The main loop's last pass draws after the window was destroyed.
  if (!std::getenv("DISPLAY")) GTEST_FAIL() << "drawing tests need a display: run them under xvfb-run";
  graphicstest::window(8, 8);  // registers the tests' window class
  // A window of this test's own, because it gets destroyed below and no other test may lose its
  // window by that.
  HWND window = CreateWindowExA(0, "graphics tests", "closing", WS_OVERLAPPEDWINDOW, 0, 0, 32, 32, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  LPDIRECT3DDEVICE9 device = graphicstest::makedevice(window, 32, 32);
  ASSERT_NE(device, nullptr);
  IDirect3DTexture9* texture = graphicstest::maketexture(device, 1, 1, {0xffffffff});
  // Proves that the device worked while the window was there, so the failures below come from the
  // window's end.
  ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

  DestroyWindow(window);
  EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0), D3DERR_DEVICELOST);
  const ScreenVertex v[3] = {{0, 0, 0, 1, 0}, {8, 0, 0, 1, 0}, {0, 8, 0, 1, 0}};
  device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
  EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof(ScreenVertex)), D3DERR_DEVICELOST);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  IDirect3DTexture9* late = nullptr;
  // Making new objects is refused as well, and not just drawing.
  EXPECT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &late, nullptr), D3DERR_DEVICELOST);
  // The texture was made while the window lived and is released after it is gone, followed by the
  // device.
  texture->Release();
  device->Release();
}

TEST_F(DrawingTest, TheBackBufferHasNoAlphaOfItsOwn) {
  // X8R8G8B8: whatever alpha is cleared or drawn, blending reads 1 there.
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_ARGB(0, 0xff, 0, 0), 1, 0);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  // The source is multiplied by the alpha in the target and the target by zero. If the cleared
  // alpha of 0 had been stored, the green would come out black; read as 1, it comes out unchanged.
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_DESTALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  const D3DCOLOR green = D3DCOLOR_XRGB(0, 0xff, 0);
  drawtriangle(device, {-1, 1, 0.5f, green}, {3, 1, 0.5f, green}, {-1, -3, 0.5f, green});
  EXPECT_EQ(pixel(device, 32, 24), green);
}

TEST_F(DrawingTest, AStencilClearHoldsForTheDrawsAfterItWhateverDepthClearFollows) {
  // The level's frame on the back buffer: colour and stencil cleared, a
  // quad without depth or stencil, then the depth cleared; and the same
  // with draws that test the stencil, or other targets, in between.
  const D3DCOLOR green = D3DCOLOR_XRGB(0, 0xff, 0), blue = D3DCOLOR_XRGB(0, 0, 0xff);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  // Covers the whole target at one depth. The corners lie half a pixel outwards because pixel
  // centres are on whole coordinates: from -0.5 to width - 0.5 takes in pixels 0 to width - 1.
  auto quad = [&](float z, D3DCOLOR color) {
    const ScreenVertex v[4] = {{-0.5f, -0.5f, z, 1, color},
                               {width - 0.5f, -0.5f, z, 1, color},
                               {-0.5f, height - 0.5f, z, 1, color},
                               {width - 0.5f, height - 0.5f, z, 1, color}};
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(ScreenVertex)), D3D_OK);
  };
  // Turns off both tests, so a quad drawn this way neither reads nor changes the depth or the
  // stencil.
  auto plain = [&] {
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device->SetRenderState(D3DRS_STENCILENABLE, FALSE);
  };
  // Draws only where the stencil equals ref. Depth writes are off and the stencil is kept, so
  // these draws change colour alone and what the clears left can be checked again later.
  auto stencilequal = [&](DWORD ref, D3DZBUFFERTYPE z) {
    device->SetRenderState(D3DRS_ZENABLE, z);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
    device->SetRenderState(D3DRS_STENCILENABLE, TRUE);
    device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
    device->SetRenderState(D3DRS_STENCILREF, ref);
    device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
  };
  // Stencil 5 everywhere, drawn.
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 1, 0);
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  device->SetRenderState(D3DRS_STENCILENABLE, TRUE);
  device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
  // 5 is none of the values that the clears below use. If one of those clears were lost, the 5
  // would remain and the equal test would keep the green quad away.
  device->SetRenderState(D3DRS_STENCILREF, 5);
  device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_REPLACE);
  quad(0.5f, blue);

  // A draw that tests the stencil right after its clear sees it.
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_STENCIL, 0, 1, 1);
  stencilequal(1, D3DZB_FALSE);
  quad(0.5f, green);
  EXPECT_EQ(pixel(device, 32, 24), green) << "stencil 1 after its clear";

  // A quad without depth or stencil, then the depth cleared: both clears hold.
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_STENCIL, 0, 1, 2);
  plain();
  quad(0.5f, blue);
  // Clears the depth alone. The stencil value passed here is 0, but without the stencil flag it
  // must not replace the 2.
  device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.25f, 0);
  stencilequal(2, D3DZB_TRUE);
  // 0.5 is not less than the cleared 0.25, so the blue stays. The next quad at 0.1 passes the
  // depth test, so its green depends on the stencil alone.
  quad(0.5f, green);
  EXPECT_EQ(pixel(device, 32, 24), blue) << "behind the cleared depth: not drawn";
  quad(0.1f, green);
  EXPECT_EQ(pixel(device, 32, 24), green) << "stencil 2 kept by the later depth clear";
  IDirect3DSurface9* depth = nullptr;
  ASSERT_EQ(device->GetDepthStencilSurface(&depth), D3D_OK);
  std::vector<float> values;
  ASSERT_TRUE(testing_readsurface(depth, &values, nullptr, nullptr));
  EXPECT_NEAR(values[(24 * width + 32) * 4], 0.25f, 1e-5f);

  // Another target drawn between the stencil clear and the draw that tests it.
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_STENCIL, 0, 1, 3);
  {
    // Drawn into only within this block; the clear and the quad after it go to the back buffer
    // again, whose stencil clear must have survived the switch.
    graphicstest::TargetInPlace other(device, width, height);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0);
    plain();
    quad(0.5f, blue);
  }
  device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1, 0);
  stencilequal(3, D3DZB_TRUE);
  quad(0.5f, green);
  EXPECT_EQ(pixel(device, 32, 24), green) << "stencil 3 kept over the other target's draw";
  device->SetRenderState(D3DRS_STENCILENABLE, FALSE);
  depth->Release();
}

TEST_F(DrawingTest, AWholeColourClearHoldsUnderTheDrawsAfterItAndWhereNoneFollow) {
  // The post-processing chain's stages: each target cleared whole, then drawn
  // from the target before it; a whole clear with a smaller one after it; a
  // target cleared and left undrawn. All are read afterwards as textures.
  const D3DCOLOR red = D3DCOLOR_XRGB(0xff, 0, 0), green = D3DCOLOR_XRGB(0, 0xff, 0), blue = D3DCOLOR_XRGB(0, 0, 0xff),
                 white = D3DCOLOR_XRGB(0xff, 0xff, 0xff), yellow = D3DCOLOR_XRGB(0xff, 0xff, 0);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  // Point sampling hands each texel on unblended, so the colours can be compared exactly after
  // several stages.
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  struct Target {
    IDirect3DTexture9* texture = nullptr;
    IDirect3DSurface9* surface = nullptr;
  } first, second;
  for (Target* t : {&first, &second}) {
    ASSERT_EQ(device->CreateTexture(width, height, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                    &t->texture, nullptr),
              D3D_OK);
    t->texture->GetSurfaceLevel(0, &t->surface);
  }
  IDirect3DSurface9* back = nullptr;
  device->GetRenderTarget(0, &back);
  // Pixels [x0, x1) x [y0, y1) in one colour, or each with its texel of a texture.
  struct Vertex {
    // The fields stand in the order that position, diffuse colour and one texture coordinate pair
    // have in the vertex format set below.
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
  };
  auto rect = [&](int x0, int y0, int x1, int y1, D3DCOLOR color, IDirect3DTexture9* texture) {
    auto at = [&](int x, int y) {
      // Shifts the position by half a pixel but not the texture coordinate. Pixel 2 of 64 is then
      // sampled at 2.5 / 64, the centre of texel 2.
      return Vertex{x - 0.5f, y - 0.5f, 0.5f, 1, color, static_cast<float>(x) / width, static_cast<float>(y) / height};
    };
    const Vertex v[4] = {at(x0, y0), at(x1, y0), at(x0, y1), at(x1, y1)};
    device->SetTexture(0, texture);
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(Vertex)), D3D_OK);
    // Unbinds the texture after its draw, so it is not still bound for reading when a later step
    // makes it the target.
    device->SetTexture(0, nullptr);
  };
  // Draws the texture over the whole back buffer, in white so that its colours come through
  // unchanged, and returns the pixels. The back buffer stays the target, so the caller must set
  // its own again before it goes on.
  auto shown = [&](IDirect3DTexture9* texture) {
    device->SetRenderTarget(0, back);
    rect(0, 0, width, height, white, texture);
    return graphicstest::Pixels(device);
  };

  device->SetRenderTarget(0, first.surface);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, green, 1, 0);
  rect(0, 0, 8, 8, white, nullptr);
  device->SetRenderTarget(0, second.surface);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, red, 1, 0);
  // Fills the left half of the second target, x 0 to 31, with the same part of the first. So (2,
  // 2) shows the white 8 by 8 corner, (20, 20) the green around it, and (50, 20) the second
  // target's own red.
  rect(0, 0, width / 2, height, white, first.texture);
  graphicstest::Pixels drawn = shown(second.texture);
  EXPECT_EQ(hex(drawn.at(2, 2)), hex(white)) << "the first target's quad, drawn into the second";
  EXPECT_EQ(hex(drawn.at(20, 20)), hex(green)) << "the first target's clear, drawn into the second";
  EXPECT_EQ(hex(drawn.at(50, 20)), hex(red)) << "the second target's clear beside its draw";

  device->SetRenderTarget(0, second.surface);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, blue, 1, 0);
  // Covers x 40 to the right edge and y 0 to 9. The pixel at (50, 5) is inside; (50, 30) is below
  // it and (10, 30) is outside both ways.
  const D3DRECT corner = {40, 0, width, 10};
  device->Clear(1, &corner, D3DCLEAR_TARGET, yellow, 1, 0);
  // Moves to the other target while the second has had clears but no draw, so the clears must hold
  // over the switch.
  device->SetRenderTarget(0, first.surface);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, white, 1, 0);
  graphicstest::Pixels cleared = shown(second.texture);
  EXPECT_EQ(hex(cleared.at(50, 5)), hex(yellow)) << "the smaller clear after the whole one";
  EXPECT_EQ(hex(cleared.at(50, 30)), hex(blue));
  EXPECT_EQ(hex(cleared.at(10, 30)), hex(blue));
  EXPECT_EQ(hex(shown(first.texture).at(2, 2)), hex(white)) << "a target cleared and never drawn into";

  device->SetRenderTarget(0, first.surface);
  // An alpha of 0x80 must come back as 128 / 255, about 0.502: unlike the back buffer, this format
  // keeps its alpha.
  device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_ARGB(0x80, 0, 0xff, 0xff), 1, 0);
  std::vector<float> rgba;
  ASSERT_TRUE(testing_readsurface(first.surface, &rgba, nullptr, nullptr));
  EXPECT_NEAR(rgba[0], 0.0f, 1e-3f);
  EXPECT_NEAR(rgba[1], 1.0f, 1e-3f);
  EXPECT_NEAR(rgba[3], 0x80 / 255.0f, 1e-3f) << "a clear read back before anything is drawn";

  // Cleared again to the colour it holds, after a draw, a smaller clear or a
  // clear to another colour: the target shows that colour whole.
  auto again = [&](const char* between, const std::function<void()>& change) {
    device->SetRenderTarget(0, second.surface);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, red, 1, 0);
    // Draws to the back buffer between the two red clears, so that the first one is no longer the
    // latest thing the device did when the second comes.
    shown(first.texture);
    device->SetRenderTarget(0, second.surface);
    change();
    device->Clear(0, nullptr, D3DCLEAR_TARGET, red, 1, 0);
    graphicstest::Pixels p = shown(second.texture);
    // (2, 2) lies in the small quad and (50, 5) in the smaller clear, so whichever change was made
    // between the clears would show at one of the two if the second red clear were skipped.
    EXPECT_EQ(hex(p.at(2, 2)), hex(red)) << between;
    EXPECT_EQ(hex(p.at(50, 5)), hex(red)) << between;
  };
  again("nothing between", [] {});
  again("a draw between", [&] { rect(0, 0, 8, 8, white, nullptr); });
  again("a smaller clear between", [&] { device->Clear(1, &corner, D3DCLEAR_TARGET, yellow, 1, 0); });
  again("a clear to another colour between", [&] { device->Clear(0, nullptr, D3DCLEAR_TARGET, blue, 1, 0); });
  // The second target holds red from the last run, so skipping this clear as a repeat would leave
  // it red.
  device->SetRenderTarget(0, second.surface);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, blue, 1, 0);
  EXPECT_EQ(hex(shown(second.texture).at(50, 5)), hex(blue)) << "another colour after the same one";

  // The targets are unbound before they are released, and the back buffer is in place again.
  device->SetRenderTarget(0, back);
  back->Release();
  for (Target* t : {&first, &second}) {
    t->surface->Release();
    t->texture->Release();
  }
}

TEST_F(DrawingTest, TheAutomaticDepthKeepsItsValuesBetweenTheBackBufferAndATargetOfItsSize) {
  const D3DCOLOR red = D3DCOLOR_XRGB(0xff, 0, 0), green = D3DCOLOR_XRGB(0, 0xff, 0);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xff000000, 1, 0);
  // The whole picture at 0.25 on the back buffer.
  drawtriangle(device, {-1, 1, 0.25f, green}, {3, 1, 0.25f, green}, {-1, -3, 0.25f, green});
  {
    // On a target with the same depth: red behind it everywhere, green in
    // front of it over the top-left half.
    graphicstest::TargetInPlace target(device, width, height);
    // Clears the colour only. The depth keeps the 0.25 drawn on the back buffer, which the next
    // two draws are tested against.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff000000, 1, 0);
    drawtriangle(device, {-1, 1, 0.5f, red}, {3, 1, 0.5f, red}, {-1, -3, 0.5f, red});
    // Half the target, above the diagonal from the top right to the bottom left. 0.125 is less
    // than 0.25, so it passes and writes its own depth there.
    drawtriangle(device, {-1, 1, 0.125f, green}, {1, 1, 0.125f, green}, {-1, -1, 0.125f, green});
    std::vector<float> rgba;
    ASSERT_TRUE(testing_readsurface(target.surface, &rgba, nullptr, nullptr));
    // The pixel (16, 12) lies in the green half and (48, 36) in the other; adding 1 picks the
    // green value, adding nothing the red.
    EXPECT_NEAR(rgba[(12 * width + 16) * 4 + 1], 1.0f, 1e-3f) << "green at the top left";
    EXPECT_NEAR(rgba[(36 * width + 48) * 4], 0.0f, 1e-3f) << "no red: behind the back buffer's depth";
  }
  // Back on the back buffer, red at 0.2: behind the target's green only.
  drawtriangle(device, {-1, 1, 0.2f, red}, {3, 1, 0.2f, red}, {-1, -3, 0.2f, red});
  // At the top left the depth is now 0.125, so red at 0.2 fails and the back buffer's first green
  // remains. At the lower right it is still 0.25, so the red passes.
  EXPECT_EQ(pixel(device, 16, 12), green);
  EXPECT_EQ(pixel(device, 48, 36), red);
  IDirect3DSurface9* depth = nullptr;
  ASSERT_EQ(device->GetDepthStencilSurface(&depth), D3D_OK);
  std::vector<float> values;
  ASSERT_TRUE(testing_readsurface(depth, &values, nullptr, nullptr));
  // The two depths come from different targets, 0.125 drawn on the texture and 0.2 on the back
  // buffer, yet stand in one buffer. Had its rows been turned over on the way, the values would
  // not be at these places.
  EXPECT_NEAR(values[(12 * width + 16) * 4], 0.125f, 1e-5f) << "the top left, rows from the top";
  EXPECT_NEAR(values[(36 * width + 48) * 4], 0.2f, 1e-5f);
  depth->Release();
}
