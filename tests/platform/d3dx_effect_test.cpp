// Effects: loading our effect file, techniques by name, passes with their
// states, and parameters of every kind reaching the programs when committed.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/testing/recording.h"
#include "tests/platform/graphicstest.h"

using graphicstest::hex;
using graphicstest::near;
using graphicstest::pixel;
using graphicstest::writeeffect;

namespace {

struct ClipVertex {
  float x, y, z, u, v;
};

void drawwhole(LPDIRECT3DDEVICE9 device) {
  const ClipVertex v[4] = {{-1, 1, 0.5f, 0, 0}, {1, 1, 0.5f, 1, 0}, {-1, -1, 0.5f, 0, 1}, {1, -1, 0.5f, 1, 1}};
  device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
  EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(ClipVertex)), D3D_OK);
}

std::string text(LPD3DXBUFFER buffer) {
  return buffer ? std::string(static_cast<const char*>(buffer->GetBufferPointer())) : std::string();
}

const char* const showfragment = R"(
uniform vec4 tint;
uniform float scale;
uniform int mode;
uniform mat4 m;
uniform float values[3];
uniform sampler2D picture;
in vec2 uv;
layout(location = 0) out vec4 color;
void main()
{
  if (mode == 1) color = texture(picture, vec2(0.5));
  else if (mode == 2) color = m * vec4(1.0, 0.0, 0.0, 1.0);
  else if (mode == 3) color = vec4(values[0], values[1], values[2], 1.0);
  else color = tint * scale;
}
)";

}  // namespace

TEST_F(DrawingTest, AProgramThatDoesNotCompileFailsTheLoadWithTheCompilersText) {
  std::string path = writeeffect(
      "broken_effect.fxo",
      {{"Good", {graphicstest::clipvertex, "out vec4 c;\nvoid main() { c = vec4(1.0); }\n", {}}},
       {"Broken", {graphicstest::clipvertex, "out vec4 c;\nvoid main() { c = vec4(undefinedthing); }\n", {}}}});
  LPD3DXEFFECT effect = nullptr;
  LPD3DXBUFFER errors = nullptr;
  HRESULT hr = D3DXCreateEffectFromFileA(device, path.c_str(), nullptr, nullptr, 0, nullptr, &effect, &errors);
  EXPECT_TRUE(FAILED(hr));
  EXPECT_EQ(effect, nullptr);
  ASSERT_NE(errors, nullptr);
  std::string message = text(errors);
  EXPECT_NE(message.find("Broken.frag"), std::string::npos) << message;
  EXPECT_NE(message.find("undefinedthing"), std::string::npos) << "the compiler's own text: " << message;
  EXPECT_EQ(message.find("Good.frag"), std::string::npos) << message;
  errors->Release();
}

TEST(EffectFiles, AMissingFileFailsWithoutAnErrorBufferAndADamagedOneWithItsReason) {
  CallLog log;
  LPDIRECT3DDEVICE9 device = testing_createrecordingdevice(&log, 64, 48);
  LPD3DXEFFECT effect = nullptr;
  LPD3DXBUFFER errors = nullptr;
  EXPECT_EQ(D3DXCreateEffectFromFileA(device, "data\\no_such_effects.fxo", nullptr, nullptr, 0, nullptr, &effect, &errors),
            D3DERR_NOTFOUND);
  EXPECT_EQ(errors, nullptr) << "the state manager then reports that the file is not found";

  std::string good = writeeffect("damaged_source.fxo", {{"T", {graphicstest::clipvertex, "void main() {}", {}}}});
  std::string bytes;
  {
    std::ifstream in(good, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  std::string wrongindex = bytes;
  // The file ends with the pass's vertex and fragment program and a state
  // count of 0: the vertex program's index is 12 bytes from the end.
  wrongindex[wrongindex.size() - 12] = 9;
  const Case cases[] = {
      {"empty", "", "not an effect file"},
      {"text", "mossvale effect placeholder\n", "not an effect file"},
      {"truncated", bytes.substr(0, bytes.size() / 2), "ends early"},
      {"trailing", bytes + "x", "unexpected bytes"},
      {"wrong program", wrongindex, "names a program that the file does not hold"},
  };
  for (const Case& c : cases) {
    std::string path = std::string(MOSSVALE_BINARY_DIR) + "/damaged_" + c.name + ".fxo";
    std::ofstream(path, std::ios::binary) << c.bytes;
    effect = nullptr;
    errors = nullptr;
    EXPECT_EQ(D3DXCreateEffectFromFileA(device, path.c_str(), nullptr, nullptr, 0, nullptr, &effect, &errors),
              D3DXERR_INVALIDDATA)
        << c.name;
    EXPECT_EQ(effect, nullptr);
    EXPECT_NE(text(errors).find(c.reason), std::string::npos) << c.name << ": " << text(errors);
    if (errors) errors->Release();
  }
  device->Release();
}

TEST_F(DrawingTest, ParametersOfEveryKindReachTheProgramsWhenCommitted) {
  std::string path = writeeffect("parameters.fxo", {{"Show", {graphicstest::clipvertex, showfragment, {{D3DRS_CULLMODE, D3DCULL_NONE}, {D3DRS_ZENABLE, D3DZB_FALSE}}}}});
  LPD3DXEFFECT effect = nullptr;
  LPD3DXBUFFER errors = nullptr;
  ASSERT_EQ(D3DXCreateEffectFromFileA(device, path.c_str(), nullptr, nullptr, 0, nullptr, &effect, &errors), D3D_OK)
      << text(errors);
  IDirect3DTexture9* texture = graphicstest::maketexture(device, 1, 1, {D3DCOLOR_XRGB(0x20, 0x40, 0x60)});
  const float tint[4] = {0.5f, 0.25f, 1.0f, 1.0f};
  const float values[3] = {0.75f, 0.5f, 0.25f};
  // Rows: the row-vector product (1, 0, 0, 1) x m is row 1 plus row 4.
  D3DXMATRIX m(0.25f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0.5f, 0, 1);
  EXPECT_EQ(effect->SetFloatArray("tint", tint, 4), D3D_OK);
  EXPECT_EQ(effect->SetFloat("scale", 0.5f), D3D_OK);
  EXPECT_EQ(effect->SetMatrix("m", &m), D3D_OK);
  EXPECT_EQ(effect->SetFloatArray("values", values, 3), D3D_OK);
  EXPECT_EQ(effect->SetTexture("picture", texture), D3D_OK);
  EXPECT_EQ(effect->SetFloat("not_in_the_file", 1.0f), D3DERR_INVALIDCALL) << "sets nothing";

  struct Case {
    int mode;
    D3DCOLOR expected;
  };
  const Case cases[] = {{0, D3DCOLOR_ARGB(0x80, 0x40, 0x20, 0x80)},
                        {1, D3DCOLOR_XRGB(0x20, 0x40, 0x60)},
                        {2, D3DCOLOR_ARGB(0xff, 0x40, 0x80, 0)},
                        {3, D3DCOLOR_XRGB(0xbf, 0x80, 0x40)}};
  ASSERT_EQ(effect->SetTechnique("Show"), D3D_OK);
  for (const Case& c : cases) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0);
    effect->SetInt("mode", c.mode);
    UINT passes = 0;
    effect->Begin(&passes, 0);
    ASSERT_EQ(passes, 1u);
    effect->BeginPass(0);
    drawwhole(device);
    effect->EndPass();
    effect->End();
    // The back buffer keeps no alpha: compare the colour channels.
    EXPECT_TRUE(near(pixel(device, 10, 10) | 0xff000000u, c.expected | 0xff000000u))
        << "mode " << c.mode << ": " << hex(pixel(device, 10, 10)) << " wanted " << hex(c.expected);
  }

  // Inside a pass a change reaches the program only when committed.
  effect->SetInt("mode", 0);
  UINT passes = 0;
  effect->Begin(&passes, 0);
  effect->BeginPass(0);
  const float red[4] = {1, 0, 0, 1};
  effect->SetFloatArray("tint", red, 4);
  effect->SetFloat("scale", 1.0f);
  drawwhole(device);
  EXPECT_TRUE(near(pixel(device, 10, 10), D3DCOLOR_XRGB(0x40, 0x20, 0x80))) << hex(pixel(device, 10, 10));
  effect->CommitChanges();
  drawwhole(device);
  EXPECT_EQ(pixel(device, 10, 10), D3DCOLOR_XRGB(0xff, 0, 0));
  effect->EndPass();
  effect->End();

  // A technique that the file lacks selects nothing: no passes, nothing drawn.
  EXPECT_EQ(effect->SetTechnique("NotInTheFile"), D3DERR_INVALIDCALL);
  EXPECT_EQ(effect->GetTechniqueByName("NotInTheFile"), nullptr);
  effect->Begin(&passes, 0);
  EXPECT_EQ(passes, 0u);
  EXPECT_EQ(effect->End(), D3D_OK);
  effect->Release();
  texture->Release();
}

TEST_F(DrawingTest, APassSetsItsStatesAndEndPutsTheDevicesBack) {
  std::string path = writeeffect(
      "states.fxo",
      {{"Blended",
        {graphicstest::clipvertex, "uniform sampler2D picture; out vec4 c; void main() { c = texture(picture, vec2(0.5)); }",
         {{D3DRS_ALPHABLENDENABLE, TRUE}, {D3DRS_CULLMODE, D3DCULL_NONE}}}}},
      {EffectSampler{"picture", {{D3DSAMP_MINFILTER, D3DTEXF_LINEAR}}}});
  LPD3DXEFFECT effect = nullptr;
  ASSERT_EQ(D3DXCreateEffectFromFileA(device, path.c_str(), nullptr, nullptr, 0, nullptr, &effect, nullptr), D3D_OK);
  IDirect3DTexture9* own = graphicstest::maketexture(device, 1, 1, {0});
  IDirect3DTexture9* effects = graphicstest::maketexture(device, 1, 1, {0});
  device->SetTexture(0, own);
  effect->SetTexture("picture", effects);
  effect->SetTechnique("Blended");

  auto state = [&](D3DRENDERSTATETYPE s) {
    DWORD v = 0;
    device->GetRenderState(s, &v);
    return v;
  };
  auto texture0 = [&]() {
    IDirect3DBaseTexture9* t = nullptr;
    device->GetTexture(0, &t);
    if (t) t->Release();
    return t;
  };
  auto minfilter = [&]() {
    DWORD v = 0;
    device->GetSamplerState(0, D3DSAMP_MINFILTER, &v);
    return v;
  };
  for (DWORD flags : {DWORD{0}, D3DXFX_DONOTSAVESTATE}) {
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    device->SetTexture(0, own);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    UINT passes = 0;
    effect->Begin(&passes, flags);
    effect->BeginPass(0);
    EXPECT_EQ(state(D3DRS_ALPHABLENDENABLE), static_cast<DWORD>(TRUE));
    EXPECT_EQ(state(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_NONE));
    EXPECT_EQ(texture0(), effects) << "the effect's one texture is on unit 0";
    EXPECT_EQ(minfilter(), static_cast<DWORD>(D3DTEXF_LINEAR)) << "with its sampler's states";
    effect->EndPass();
    effect->End();
    bool saved = flags == 0;
    EXPECT_EQ(state(D3DRS_ALPHABLENDENABLE), saved ? static_cast<DWORD>(FALSE) : static_cast<DWORD>(TRUE)) << flags;
    EXPECT_EQ(state(D3DRS_CULLMODE), saved ? static_cast<DWORD>(D3DCULL_CW) : static_cast<DWORD>(D3DCULL_NONE));
    EXPECT_EQ(texture0(), saved ? own : effects);
    EXPECT_EQ(minfilter(), saved ? static_cast<DWORD>(D3DTEXF_POINT) : static_cast<DWORD>(D3DTEXF_LINEAR));
  }
  effect->Release();
  own->Release();
  effects->Release();
}
