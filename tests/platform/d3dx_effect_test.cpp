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

// Five floats, 20 bytes: a position already in clip space, then one pair of texture coordinates.
// Order and size must match the D3DFVF_XYZ | D3DFVF_TEX1 format that drawwhole sets, because
// sizeof(ClipVertex) is passed as the stride.
struct ClipVertex {
  float x, y, z, u, v;
};

// Covers the whole target with the current program, so a test may read back whichever pixel it
// likes. Call it between BeginPass and EndPass, where the effect's program and states are in
// force.
void drawwhole(LPDIRECT3DDEVICE9 device) {
  // Corners in strip order: top left, top right, bottom left, bottom right. Four vertices make the
  // two triangles, and v runs from 0 at the top to 1 at the bottom.
  const ClipVertex v[4] = {{-1, 1, 0.5f, 0, 0}, {1, 1, 0.5f, 1, 0}, {-1, -1, 0.5f, 0, 1}, {1, -1, 0.5f, 1, 1}};
  device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
  EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(ClipVertex)), D3D_OK);
}

// A null buffer gives an empty string, so a failed expectation can print its message even when the
// load returned no errors. Otherwise the text is read up to its terminating zero.
std::string text(LPD3DXBUFFER buffer) {
  return buffer ? std::string(static_cast<const char*>(buffer->GetBufferPointer())) : std::string();
}

// One program with a uniform of each kind; mode picks which of them becomes the colour, and a mode
// other than 1, 2 or 3 gives tint * scale. Since the branch depends on a uniform, the compiler has
// to keep all the others active.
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

// A fragment program that shows the texture "<prefix><count - 1>" and keeps
// the other samplers of the prefix active through a uniform that is 0.
std::string manytextures(const std::string& prefix, int count) {
  std::string text = "uniform float zero;\nin vec2 uv;\nlayout(location = 0) out vec4 color;\n";
  for (int i = 0; i < count; ++i) text += "uniform sampler2D " + prefix + std::to_string(i) + ";\n";
  text += "void main()\n{\n  vec4 rest = vec4(0.0);\n";
  // Stops one short of count, since the last texture is the one shown. With count 10 this sums
  // textures 0 to 8; with count 1 it adds nothing and rest stays zero.
  for (int i = 0; i + 1 < count; ++i) text += "  rest += texture(" + prefix + std::to_string(i) + ", uv);\n";
  // The value of zero is unknown when the program is compiled, so the samples in rest cannot be
  // optimised away and their samplers still take up units. The test must leave zero at 0 for the
  // last texture to show unchanged.
  text += "  color = texture(" + prefix + std::to_string(count - 1) + ", uv) + zero * rest;\n}\n";
  return text;
}

}  // namespace

// Two programs are written and one of them uses an undeclared name. The load must fail as a whole,
// leave effect null, and name the broken program without mentioning the one that compiles.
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
  // The cases here end in a failed load and draw nothing, so a recording device is enough and the
  // DrawingTest fixture is not needed.
  LPDIRECT3DDEVICE9 device = testing_createrecordingdevice(&log, 64, 48);
  LPD3DXEFFECT effect = nullptr;
  LPD3DXBUFFER errors = nullptr;
  EXPECT_EQ(D3DXCreateEffectFromFileA(device, "data\\no_such_effects.fxo", nullptr, nullptr, 0, nullptr, &effect, &errors),
            D3DERR_NOTFOUND);
  EXPECT_EQ(errors, nullptr) << "the state manager then reports that the file is not found";

  // The pass has no states, which makes its zero state count the last field of the file. Adding a
  // state here would move the vertex program's index away from the offset patched below.
  std::string good = writeeffect("damaged_source.fxo", {{"T", {graphicstest::clipvertex, "void main() {}", {}}}});
  std::string bytes;
  {
    // Binary mode keeps the bytes exactly as written; a newline translation would shift the
    // offsets that the damaged copies rely on.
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
  // Each row damages the good file in a different way, or replaces it, and names a phrase that the
  // loader's message must contain. The first two never look like an effect file; the other three
  // start out as the good one.
  const Case cases[] = {
      {"empty", "", "not an effect file"},
      {"text", "mossvale effect placeholder\n", "not an effect file"},
      {"truncated", bytes.substr(0, bytes.size() / 2), "ends early"},
      {"trailing", bytes + "x", "unexpected bytes"},
      {"wrong program", wrongindex, "names a program that the file does not hold"},
  };
  for (const Case& c : cases) {
    std::string path = std::string(MOSSVALE_BINARY_DIR) + "/damaged_" + c.name + ".fxo";
    // The temporary stream is closed at the end of this statement, so the whole file is on disk
    // before the load below opens it.
    std::ofstream(path, std::ios::binary) << c.bytes;
    // Both pointers are reset for each case: errors was released at the end of the previous round
    // and must not be read again if the loader leaves it untouched.
    effect = nullptr;
    errors = nullptr;
    // A file that exists but cannot be read as an effect gives D3DXERR_INVALIDDATA and a reason,
    // unlike the missing file above, which gives D3DERR_NOTFOUND and no buffer.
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
  // Mode 0 is tint times the scale 0.5: (0.25, 0.125, 0.5, 0.5), or 0x40, 0x20, 0x80 with alpha
  // 0x80. Mode 3 shows the array: 0.75, 0.5, 0.25 become 0xbf, 0x80, 0x40.
  const Case cases[] = {{0, D3DCOLOR_ARGB(0x80, 0x40, 0x20, 0x80)},
                        {1, D3DCOLOR_XRGB(0x20, 0x40, 0x60)},
                        {2, D3DCOLOR_ARGB(0xff, 0x40, 0x80, 0)},
                        {3, D3DCOLOR_XRGB(0xbf, 0x80, 0x40)}};
  ASSERT_EQ(effect->SetTechnique("Show"), D3D_OK);
  for (const Case& c : cases) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0);
    // Set before BeginPass, so the value goes to the program with the pass and needs no
    // CommitChanges.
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
  // Still drawn with the old tint and scale, so the colour is that of mode 0 above. The target
  // holds mode 3's colour until now, so a match also proves that this draw happened.
  drawwhole(device);
  EXPECT_TRUE(near(pixel(device, 10, 10), D3DCOLOR_XRGB(0x40, 0x20, 0x80))) << hex(pixel(device, 10, 10));
  // Sends the pending tint and scale together; red times 1 then gives exactly 0xff, 0, 0.
  effect->CommitChanges();
  drawwhole(device);
  EXPECT_EQ(pixel(device, 10, 10), D3DCOLOR_XRGB(0xff, 0, 0));
  effect->EndPass();
  effect->End();

  // A technique that the file lacks selects nothing: no passes, nothing drawn.
  EXPECT_EQ(effect->SetTechnique("NotInTheFile"), D3DERR_INVALIDCALL);
  EXPECT_EQ(effect->GetTechniqueByName("NotInTheFile"), nullptr);
  // passes still holds 1 from the last Begin, so the 0 expected next has to be written by this
  // call.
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
  // Nothing is drawn in this test. The two textures are told apart by pointer, so their contents
  // do not matter.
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
    // GetTexture adds a reference, which is given back at once. The pointer stays valid for
    // comparing because the test holds its own references to both textures.
    if (t) t->Release();
    return t;
  };
  auto minfilter = [&]() {
    DWORD v = 0;
    device->GetSamplerState(0, D3DSAMP_MINFILTER, &v);
    return v;
  };
  // With flags 0, Begin saves the device's state and End restores it; with D3DXFX_DONOTSAVESTATE
  // the pass's values stay on the device after End.
  for (DWORD flags : {DWORD{0}, D3DXFX_DONOTSAVESTATE}) {
    // These four values differ from what the pass sets, so both a change and a restore can be
    // seen. They must be set before Begin, which is when the state is saved.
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

// Each program numbers its own textures from unit 0: the effect as a whole
// reads more textures than a pass has units, and a texture that a program
// never got reads nothing, whatever another program left on its unit.
TEST_F(DrawingTest, EachProgramNumbersItsOwnTexturesSoTheEffectMayReadMoreThanAPassHas) {
  const std::vector<std::pair<D3DRENDERSTATETYPE, DWORD>> states = {{D3DRS_CULLMODE, D3DCULL_NONE},
                                                                     {D3DRS_ZENABLE, D3DZB_FALSE}};
  // A and B read ten textures each and C one: 21 in the effect, though no single pass goes over
  // the limit of 16.
  std::string path = writeeffect("manytextures.fxo", {{"A", {graphicstest::clipvertex, manytextures("a", 10), states}},
                                                      {"B", {graphicstest::clipvertex, manytextures("b", 10), states}},
                                                      {"C", {graphicstest::clipvertex, manytextures("c", 1), states}}});
  LPD3DXEFFECT effect = nullptr;
  LPD3DXBUFFER errors = nullptr;
  ASSERT_EQ(D3DXCreateEffectFromFileA(device, path.c_str(), nullptr, nullptr, 0, nullptr, &effect, &errors), D3D_OK)
      << text(errors);
  const D3DCOLOR other = D3DCOLOR_XRGB(0x10, 0x10, 0x10), a9 = D3DCOLOR_XRGB(0x20, 0x40, 0x60),
                 b9 = D3DCOLOR_XRGB(0x60, 0x40, 0x20);
  std::vector<IDirect3DTexture9*> textures;
  for (const char* prefix : {"a", "b"})
    for (int i = 0; i < 10; ++i) {
      // Textures 0 to 8 share one grey, and the last of each prefix has its own colour. A program
      // that reads a wrong unit therefore shows grey or the other program's colour.
      D3DCOLOR colour = i < 9 ? other : prefix[0] == 'a' ? a9 : b9;
      textures.push_back(graphicstest::maketexture(device, 1, 1, {colour}));
      EXPECT_EQ(effect->SetTexture((prefix + std::to_string(i)).c_str(), textures.back()), D3D_OK);
    }
  effect->SetFloat("zero", 0);
  auto show = [&](const char* technique) {
    // White is none of the expected colours, so a draw that fails to happen cannot pass, not even
    // for C, which expects black.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0xff, 0xff, 0xff), 1, 0);
    EXPECT_EQ(effect->SetTechnique(technique), D3D_OK);
    UINT passes = 0;
    effect->Begin(&passes, 0);
    effect->BeginPass(0);
    drawwhole(device);
    effect->EndPass();
    effect->End();
    return pixel(device, 10, 10) | 0xff000000u;
  };
  EXPECT_TRUE(near(show("B"), b9)) << hex(pixel(device, 10, 10));
  EXPECT_TRUE(near(show("A"), a9)) << hex(pixel(device, 10, 10));
  // C runs last, after A and B have both used unit 0 for their own first textures. Black shows
  // that c0 does not pick up what they bound there.
  EXPECT_TRUE(near(show("C"), D3DCOLOR_XRGB(0, 0, 0))) << "c0 was never given a texture: " << hex(pixel(device, 10, 10));
  effect->Release();
  for (IDirect3DTexture9* t : textures) t->Release();
}

// Seventeen textures, t0 to t16, are one more than a pass may read. Plain stays well under the
// limit, so the message has to single out Crowded and its pass index.
TEST_F(DrawingTest, APassThatReadsMoreTexturesThanAPassHasUnitsFailsTheLoadNamingIt) {
  std::string path = writeeffect("toomanytextures.fxo", {{"Plain", {graphicstest::clipvertex, manytextures("p", 2), {}}},
                                                         {"Crowded", {graphicstest::clipvertex, manytextures("t", 17), {}}}});
  LPD3DXEFFECT effect = nullptr;
  LPD3DXBUFFER errors = nullptr;
  EXPECT_TRUE(FAILED(D3DXCreateEffectFromFileA(device, path.c_str(), nullptr, nullptr, 0, nullptr, &effect, &errors)));
  EXPECT_EQ(effect, nullptr);
  ASSERT_NE(errors, nullptr);
  const std::string message = text(errors);
  EXPECT_NE(message.find("technique \"Crowded\" pass 0 reads more than 16 textures"), std::string::npos) << message;
  errors->Release();
}
