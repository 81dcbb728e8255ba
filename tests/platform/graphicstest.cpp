/*
 * Gives drawing tests a window, a device, readable pixels, small textures and effect files. A test
 * normally gets its device from DrawingTest, which calls makedevice, which in turn takes a window
 * from a cache kept by size. Helpers that return a value record failures without stopping the test
 * and hand back null or 0, so callers must look at the result. Devices and textures are returned
 * with a reference that the caller releases.
 */
#include "tests/platform/graphicstest.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

#include "platform/testing/graphics_readback.h"

namespace graphicstest {

HWND window(int width, int height) {
  // Lives as long as the test program; the windows in it are not destroyed here, so devices made
  // one after another can share one.
  static std::map<std::pair<int, int>, HWND> windows;
  auto found = windows.find({width, height});
  if (found != windows.end()) return found->second;
  WNDCLASSEXA wc{};
  wc.cbSize = 48;
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "graphics tests";
  // Runs again with the same class name for each new size. The result is not looked at, so a
  // repeated registration does not stop the test.
  RegisterClassExA(&wc);
  HWND made = CreateWindowExA(0, "graphics tests", "graphics tests", WS_OVERLAPPEDWINDOW, 0, 0, width, height,
                              nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  windows[{width, height}] = made;
  return made;
}

LPDIRECT3DDEVICE9 makedevice(int width, int height) {
  // Checked before a window is asked for, so the message names the cause instead of a later
  // failure to make one.
  if (!std::getenv("DISPLAY")) {
    ADD_FAILURE() << "drawing tests need a display: run them under xvfb-run";
    return nullptr;
  }
  return makedevice(window(width, height), width, height);
}

LPDIRECT3DDEVICE9 makedevice(HWND w, int width, int height) {
  EXPECT_NE(w, nullptr) << "no window";
  // The expectation above only records the failure, so the return is still needed.
  if (!w) return nullptr;
  IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
  EXPECT_NE(d3d, nullptr);
  if (!d3d) return nullptr;
  D3DPRESENT_PARAMETERS p{};
  p.BackBufferWidth = static_cast<UINT>(width);
  p.BackBufferHeight = static_cast<UINT>(height);
  p.BackBufferFormat = D3DFMT_X8R8G8B8;
  p.SwapEffect = D3DSWAPEFFECT_DISCARD;
  p.hDeviceWindow = w;
  p.Windowed = TRUE;
  p.EnableAutoDepthStencil = TRUE;
  p.AutoDepthStencilFormat = D3DFMT_D24S8;
  LPDIRECT3DDEVICE9 device = nullptr;
  EXPECT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, w, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device),
            D3D_OK);
  // Gives up this function's own reference; the caller holds just the device.
  d3d->Release();
  return device;
}

D3DCOLOR pixel(LPDIRECT3DDEVICE9 device, int x, int y) {
  ImageData image;
  if (!testing_readbackbuffer(device, &image)) {
    ADD_FAILURE() << "the back buffer cannot be read";
    return 0;
  }
  const ImageLevel& l = image.levels[0];
  // Four bytes a pixel in the order blue, green, red, alpha, rows without padding. At width 64,
  // pixel (2, 1) starts at (64 + 2) * 4 = 264.
  const uint8_t* p = &l.bytes[(static_cast<size_t>(y) * l.width + x) * 4];
  return D3DCOLOR_ARGB(p[3], p[2], p[1], p[0]);
}

Pixels::Pixels(LPDIRECT3DDEVICE9 device) {
  ImageData image;
  if (!testing_readbackbuffer(device, &image)) {
    ADD_FAILURE() << "the back buffer cannot be read";
    // Leaves width 0 and no bytes, for which at() returns 0.
    return;
  }
  width = image.levels[0].width;
  bytes = std::move(image.levels[0].bytes);
}

D3DCOLOR Pixels::at(int x, int y) const {
  size_t i = (static_cast<size_t>(y) * width + x) * 4;
  // Checks the end of the buffer, not of the row, so callers keep x below the width.
  if (i + 3 >= bytes.size()) return 0;
  return D3DCOLOR_ARGB(bytes[i + 3], bytes[i + 2], bytes[i + 1], bytes[i]);
}

TargetInPlace::TargetInPlace(LPDIRECT3DDEVICE9 device, int width, int height) : device(device) {
  EXPECT_EQ(device->CreateTexture(width, height, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture,
                                  nullptr),
            D3D_OK);
  // Nothing has been bound yet, and with the other pointers still null the destructor does
  // nothing.
  if (!texture) return;
  texture->GetSurfaceLevel(0, &surface);
  // Must come before the new target is set, or the old one could not be put back. The reference it
  // gives is released in the destructor.
  device->GetRenderTarget(0, &before);
  device->SetRenderTarget(0, surface);
}

TargetInPlace::~TargetInPlace() {
  if (before) {
    // The old target is bound again before the new one is released. The device is kept without a
    // reference of its own, so it must outlive this object.
    device->SetRenderTarget(0, before);
    before->Release();
  }
  if (surface) surface->Release();
  if (texture) texture->Release();
}

LPDIRECT3DTEXTURE9 maketexture(LPDIRECT3DDEVICE9 device, int width, int height, const std::vector<D3DCOLOR>& argb) {
  LPDIRECT3DTEXTURE9 texture = nullptr;
  if (FAILED(device->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr))) {
    ADD_FAILURE() << "no texture";
    return nullptr;
  }
  D3DLOCKED_RECT locked;
  EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      D3DCOLOR c = argb[static_cast<size_t>(y) * width + x];
      // Rows are Pitch bytes apart, which may be more than width * 4.
      uint8_t* p = static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4;
      // Lowest byte first: 0x80302010 is stored as 10 20 30 80.
      p[0] = c & 0xff;
      p[1] = (c >> 8) & 0xff;
      p[2] = (c >> 16) & 0xff;
      p[3] = (c >> 24) & 0xff;
    }
  texture->UnlockRect(0);
  return texture;
}

bool near(D3DCOLOR a, D3DCOLOR b, int tolerance) {
  // Compares alpha too, and channel by channel: 0x0100 and 0x00ff differ by 1 as numbers, but
  // their blue channels by 255.
  for (int shift = 0; shift < 32; shift += 8) {
    int ca = static_cast<int>((a >> shift) & 0xff), cb = static_cast<int>((b >> shift) & 0xff);
    if (std::abs(ca - cb) > tolerance) return false;
  }
  return true;
}

std::string hex(D3DCOLOR c) {
  char buffer[16];
  // Keeps leading zeros, so a clear alpha shows: 0x00ff0000 gives 00ff0000.
  std::snprintf(buffer, sizeof buffer, "%08x", c);
  return buffer;
}

std::string writeeffect(const std::string& file, const std::vector<std::pair<std::string, PassSource>>& techniques,
                        const std::vector<EffectSampler>& samplers) {
  EffectFileData data;
  data.samplers = samplers;
  for (const auto& [name, source] : techniques) {
    EffectPass pass;
    // The size before the push is the index of the program about to be added: the first technique
    // gets 0 and 1, the second 2 and 3.
    pass.vertexprogram = static_cast<int>(data.programs.size());
    data.programs.push_back(EffectProgram{name + ".vert", EffectStage::Vertex, source.vertex});
    pass.fragmentprogram = static_cast<int>(data.programs.size());
    data.programs.push_back(EffectProgram{name + ".frag", EffectStage::Fragment, source.fragment});
    pass.states = source.states;
    data.techniques.push_back(EffectTechnique{name, {pass}});
  }
  std::vector<uint8_t> bytes = encodeeffectfile(data);
  std::string path = std::string(MOSSVALE_BINARY_DIR) + "/" + file;
  // The temporary stream closes at the end of the statement, so the file can be opened as soon as
  // the path is returned.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  return path;
}

// Declares no inputs, because effectprogramtext puts them in front of a vertex program. A fragment
// program that wants the coordinates declares uv as its input.
const char* const clipvertex = R"(
out vec2 uv;
void main()
{
  gl_Position = vec4(in_position.xyz, 1.0);
  uv = in_texcoord0.xy;
}
)";

}  // namespace graphicstest

void DrawingTest::SetUp() {
  device = graphicstest::makedevice(width, height);
  // Skipping in SetUp keeps the test body from running without a device. The failure already
  // recorded by makedevice still counts, so the test is reported as failed.
  if (!device) GTEST_SKIP() << "no device";
}

void DrawingTest::TearDown() {
  // TearDown also runs after a skipped SetUp, when there is no device.
  if (device) device->Release();
}
