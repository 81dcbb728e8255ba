// Render targets of the formats the frame uses, one and two at once, and the
// depth-stencil surfaces they draw with, among them the device's own.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/d3d/resources.h"
#include "platform/testing/graphics_readback.h"
#include "tests/platform/graphicstest.h"

using graphicstest::hex;
using graphicstest::pixel;
using graphicstest::writeeffect;

namespace {

// The member order has to match D3DFVF_XYZ | D3DFVF_TEX1: three floats of position, then one pair
// of texture coordinates. sizeof gives the stride of the draw, 20 bytes.
struct ClipVertex {
  float x, y, z, u, v;
};

// A rectangle in clip space at a depth, through whatever is bound.
void drawrect(LPDIRECT3DDEVICE9 device, float x0, float x1, float z) {
  // The corners go top left, top right, bottom left, bottom right, as a strip of two triangles
  // needs. The rectangle spans the full height, so x0 = -1 with x1 = 0 covers the left half.
  // Texture row 0 is at the top.
  const ClipVertex v[4] = {{x0, 1, z, 0, 0}, {x1, 1, z, 1, 0}, {x0, -1, z, 0, 1}, {x1, -1, z, 1, 1}};
  device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
  EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(ClipVertex)), D3D_OK);
}

// Holds one reference to a texture and one to its level 0. There is no destructor and release
// leaves the pointers as they are, so it must be called once for each target, whatever copies
// exist.
struct Target {
  IDirect3DTexture9* texture = nullptr;
  IDirect3DSurface9* surface = nullptr;
  void release() {
    if (surface) surface->Release();
    if (texture) texture->Release();
  }
};

Target maketarget(LPDIRECT3DDEVICE9 device, int w, int h, D3DFORMAT format) {
  Target t;
  // A depth format can't be created as a render target, so the usage follows from the format, and
  // one helper serves both colour and depth.
  DWORD usage = format == D3DFMT_D24S8 || format == D3DFMT_D16 ? D3DUSAGE_DEPTHSTENCIL : D3DUSAGE_RENDERTARGET;
  EXPECT_EQ(device->CreateTexture(w, h, 1, usage, format, D3DPOOL_DEFAULT, &t.texture, nullptr), D3D_OK)
      << formatname(format);
  // If the creation failed, both pointers stay null and release does nothing.
  if (t.texture) t.texture->GetSurfaceLevel(0, &t.surface);
  return t;
}

// Gives four floats for each pixel, row after row, so channel i of pixel (x, y) is at (y * width +
// x) * 4 + i.
std::vector<float> read(IDirect3DSurface9* surface) {
  std::vector<float> rgba;
  EXPECT_TRUE(testing_readsurface(surface, &rgba, nullptr, nullptr));
  return rgba;
}

// Writes "value" to target 0 and "second" to target 1.
const char* const twooutputs = R"(
uniform vec4 value;
uniform vec4 second;
layout(location = 0) out vec4 color0;
layout(location = 1) out vec4 color1;
void main()
{
  color0 = value;
  color1 = second;
}
)";

}  // namespace

class RenderTargetTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    // An assertion that fails in the base returns from the base's SetUp alone, so the device has
    // to be checked again here.
    if (!device) return;
    std::string path = writeeffect("targets.fxo", {{"Write", {graphicstest::clipvertex, twooutputs,
                                                              {{D3DRS_CULLMODE, D3DCULL_NONE}}}}});
    ASSERT_EQ(D3DXCreateEffectFromFileA(device, path.c_str(), nullptr, nullptr, 0, nullptr, &effect, nullptr), D3D_OK);
    effect->SetTechnique("Write");
    // GetRenderTarget adds a reference. It is held so that each test can bind the back buffer
    // again before it releases its own targets, and TearDown gives it back.
    device->GetRenderTarget(0, &back);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  }
  void TearDown() override {
    // The effect and the surface belong to the device, so they are released before the base tears
    // down. The checks cover a SetUp that ended early.
    if (effect) effect->Release();
    if (back) back->Release();
    DrawingTest::TearDown();
  }
  // Draws one rectangle through the Write technique. Both parameters are set before Begin, so no
  // CommitChanges is needed. The x range picks the columns covered and z is the depth tested and
  // stored.
  void write(const float value[4], const float second[4], float x0 = -1, float x1 = 1, float z = 0.5f) {
    effect->SetFloatArray("value", value, 4);
    effect->SetFloatArray("second", second, 4);
    UINT passes = 0;
    effect->Begin(&passes, 0);
    effect->BeginPass(0);
    drawrect(device, x0, x1, z);
    effect->EndPass();
    effect->End();
  }
  LPD3DXEFFECT effect = nullptr;
  IDirect3DSurface9* back = nullptr;
};

TEST_F(RenderTargetTest, EveryColourFormatIsDrawnIntoAndSampled) {
  struct Case {
    D3DFORMAT format;
    float written[4];
    float stored[4];  // what a read gives back
    // How far a stored channel may be off: in eight bits 0.25 becomes 64 / 255 = 0.25098, within 1
    // / 255, while R32F has to match but for the small margin added at the check.
    float tolerance;
  };
  const Case cases[] = {
      {D3DFMT_A8R8G8B8, {0.25f, 0.5f, 0.75f, 1}, {0.25f, 0.5f, 0.75f, 1}, 1 / 255.0f},
      {D3DFMT_A16B16G16R16, {0.1f, 0.2f, 0.3f, 0.4f}, {0.1f, 0.2f, 0.3f, 0.4f}, 1 / 65535.0f},
      // One float, beyond 1 too; the channels it lacks read 1.
      {D3DFMT_R32F, {2.5f, 0.2f, 0.3f, 0.4f}, {2.5f, 1, 1, 1}, 0},
  };
  const float none[4] = {0, 0, 0, 0};
  for (const Case& c : cases) {
    Target t = maketarget(device, 16, 16, c.format);
    ASSERT_NE(t.surface, nullptr);
    EXPECT_EQ(device->SetRenderTarget(0, t.surface), D3D_OK);
    // The depth surface is unbound, so no depth test can reject the rectangle and the colour alone
    // is examined.
    device->SetDepthStencilSurface(nullptr);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0), D3D_OK);
    write(c.written, none, -1, 0);  // the left half
    std::vector<float> rgba = read(t.surface);
    for (int i = 0; i < 4; ++i) {
      // Row 8, column 2 of a target 16 wide is float (8 * 16 + 2) * 4 = 520. The halves meet at
      // column 8, so column 2 was drawn and column 12 below was not.
      EXPECT_NEAR(rgba[(8 * 16 + 2) * 4 + i], c.stored[i], c.tolerance + 1e-6f) << formatname(c.format) << " channel " << i;
    }
    EXPECT_NEAR(rgba[(8 * 16 + 12) * 4], 0.0f, 1e-6f) << formatname(c.format) << ": the right half is as cleared";

    // Sampled onto the back buffer, upright: its left half stays on the left.
    IDirect3DSurface9* depth = nullptr;
    // The target has to be unbound before its texture is sampled, since a surface can't be drawn
    // into and read in the same draw.
    device->SetRenderTarget(0, back);
    // The magenta has full red, so a right half that the draw missed would fail the check for 0
    // red there.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0xff, 0, 0xff), 1, 0);
    device->SetTexture(0, t.texture);
    // Point sampling keeps the two halves from blending where they meet as the texture is
    // enlarged.
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    drawrect(device, -1, 1, 0.5f);
    device->SetTexture(0, nullptr);
    auto channel = [](D3DCOLOR c, int shift) { return ((c >> shift) & 0xff) / 255.0f; };
    D3DCOLOR left = pixel(device, 4, 24), right = pixel(device, 60, 24);
    // The back buffer can't hold more than 1, so the 2.5 kept by R32F is expected as 1 here. The
    // tolerance leaves room for rounding to eight bits twice.
    EXPECT_NEAR(channel(left, 16), std::min(c.stored[0], 1.0f), 1.5f / 255) << formatname(c.format) << " " << hex(left);
    EXPECT_NEAR(channel(left, 8), std::min(c.stored[1], 1.0f), 1.5f / 255) << formatname(c.format) << " " << hex(left);
    EXPECT_NEAR(channel(right, 16), 0.0f, 1.5f / 255) << formatname(c.format) << " " << hex(right);
    if (depth) depth->Release();
    t.release();
  }
}

TEST_F(RenderTargetTest, TwoTargetsAreDrawnIntoAtOnce) {
  for (D3DFORMAT format : {D3DFMT_A8R8G8B8, D3DFMT_A16B16G16R16}) {
    Target a = maketarget(device, 8, 8, format), b = maketarget(device, 8, 8, format);
    device->SetRenderTarget(0, a.surface);
    // Targets bound together have to agree in size, so both are 8 x 8. The Clear below covers both
    // of them.
    device->SetRenderTarget(1, b.surface);
    device->SetDepthStencilSurface(nullptr);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0);
    const float red[4] = {1, 0, 0, 1}, blue[4] = {0, 0, 1, 1};
    write(red, blue);
    std::vector<float> first = read(a.surface), second = read(b.surface);
    // Index 0 is red and index 2 is blue in the first pixel. Swapped outputs, or one value sent to
    // both targets, would fail these checks.
    EXPECT_FLOAT_EQ(first[0], 1.0f) << formatname(format);
    EXPECT_FLOAT_EQ(first[2], 0.0f) << formatname(format);
    EXPECT_FLOAT_EQ(second[0], 0.0f) << formatname(format);
    EXPECT_FLOAT_EQ(second[2], 1.0f) << formatname(format);
    // Target 1 stays bound until it is cleared by hand. Left in place, it would take part in later
    // draws and keep the surface in use after its release.
    device->SetRenderTarget(1, nullptr);
    IDirect3DSurface9* unbound = nullptr;
    EXPECT_EQ(device->GetRenderTarget(1, &unbound), D3DERR_NOTFOUND);
    device->SetRenderTarget(0, back);
    a.release();
    b.release();
  }
}

TEST_F(RenderTargetTest, DepthSurfacesTestDepthAndD24S8KeepsStencil) {
  const float green[4] = {0, 1, 0, 1}, red[4] = {1, 0, 0, 1}, blue[4] = {0, 0, 1, 1}, none[4] = {0, 0, 0, 0};
  for (D3DFORMAT format : {D3DFMT_D24S8, D3DFMT_D16}) {
    Target color = maketarget(device, 16, 16, D3DFMT_A8R8G8B8), depth = maketarget(device, 16, 16, format);
    device->SetRenderTarget(0, color.surface);
    EXPECT_EQ(device->SetDepthStencilSurface(depth.surface), D3D_OK);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    // Depth is cleared to 1, so green at 0.2 passes and stores 0.2. Red at 0.6 then fails, as 0.6
    // is not less than 0.2.
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
    // The stencil flag is added just for D24S8, because a clear that asks for stencil is refused
    // when the surface has none.
    DWORD flags = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | (format == D3DFMT_D24S8 ? D3DCLEAR_STENCIL : 0);
    EXPECT_EQ(device->Clear(0, nullptr, flags, 0, 1, 0), D3D_OK);
    write(green, none, -1, 1, 0.2f);
    write(red, none, -1, 1, 0.6f);
    EXPECT_FLOAT_EQ(read(color.surface)[1], 1.0f) << formatname(format) << ": the far rectangle is hidden";
    if (format == D3DFMT_D24S8) {
      // The depth test goes off because the rectangles below are drawn at 0.5, behind the stored
      // 0.2. They would fail it, and a depth failure doesn't run the stencil's pass operation.
      device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
      device->SetRenderState(D3DRS_STENCILENABLE, TRUE);
      device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
      device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_REPLACE);
      device->SetRenderState(D3DRS_STENCILREF, 1);
      // With colour writes off, the marking pass changes the stencil and leaves the green picture
      // as it is.
      device->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
      write(none, none, -1, 0);  // marks the left half
      device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xf);
      // Now the reference 1 is compared with the stored stencil: 1 in the left half, 0 from the
      // clear in the right. KEEP leaves the marks unchanged while blue is drawn.
      device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
      device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
      write(blue, none);
      std::vector<float> rgba = read(color.surface);
      EXPECT_FLOAT_EQ(rgba[(8 * 16 + 2) * 4 + 2], 1.0f) << "marked: drawn";
      EXPECT_FLOAT_EQ(rgba[(8 * 16 + 12) * 4 + 1], 1.0f) << "unmarked: left green";
      // Render states belong to the device and outlast the loop's pass, so a stencil test left on
      // would also act on the D16 round.
      device->SetRenderState(D3DRS_STENCILENABLE, FALSE);
    } else {
      EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1, 0), D3DERR_INVALIDCALL) << "D16 has no stencil";
    }
    device->SetRenderTarget(0, back);
    color.release();
    depth.release();
  }
}

TEST_F(RenderTargetTest, TargetsOfTheWindowsSizeShareTheDevicesDepth) {
  // No depth surface is bound in this test, so both targets draw with the device's own. The
  // reference taken here is released at the end.
  IDirect3DSurface9* automatic = nullptr;
  ASSERT_EQ(device->GetDepthStencilSurface(&automatic), D3D_OK);
  Target first = maketarget(device, width, height, D3DFMT_A16B16G16R16);
  Target second = maketarget(device, width, height, D3DFMT_A8R8G8B8);
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
  device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
  const float near[4] = {1, 1, 1, 1}, far[4] = {1, 0, 0, 1}, none[4] = {0, 0, 0, 0};

  device->SetRenderTarget(0, first.surface);
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1, 0);
  write(near, none, -1, 0, 0.3f);  // fills the depth of the left half
  device->SetRenderTarget(0, second.surface);
  // Clears the colour alone: the 0.3 in the left half has to survive the change of target, with 1
  // still in the right half.
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0);
  // On the left 0.7 <= 0.3 fails and the cleared 0 stays. On the right 0.7 <= 1 passes and red is
  // written.
  write(far, none, -1, 1, 0.7f);
  std::vector<float> rgba = read(second.surface);
  EXPECT_FLOAT_EQ(rgba[(24 * width + 4) * 4], 0.0f) << "hidden by the depth the first target's pass wrote";
  EXPECT_FLOAT_EQ(rgba[(24 * width + 60) * 4], 1.0f);
  device->SetRenderTarget(0, back);
  automatic->Release();
  first.release();
  second.release();
}
