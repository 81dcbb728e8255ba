// The device helpers' numbers and calls, on the recording device: quad
// corners, the fade, the easing, the random helpers and the order of a
// colour-corrected draw.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/crand.h"
#include "core/gameparams.h"
#include "app/statemanager.h"
#include "platform/testing/recording.h"
#include "render/device.h"
#include "render/frame.h"
#include "render/worldframetime.h"

namespace {

// Mirrors the bytes of a drawn vertex, position then texture coordinates: five floats, 20 bytes,
// the stride in the recorded draw calls. The field order must match, since quadof copies the raw
// bytes over it.
struct QuadVertex {
  float x, y, z, u, v;
};

// Turns the recorded bytes of a draw into its four corners. A missing call or one of another size
// than 80 bytes is reported as a failure and gives four zeroed corners, so callers can still index
// q[0] to q[3].
std::vector<QuadVertex> quadof(const RecordedCall* call) {
  std::vector<QuadVertex> quad(4);
  if (!call || call->vertices.size() != sizeof(QuadVertex) * 4) {
    ADD_FAILURE() << "no quad was drawn";
    return quad;
  }
  std::memcpy(quad.data(), call->vertices.data(), call->vertices.size());
  return quad;
}

// The recording device in the program's place, at a window size.
class HelperTest : public ::testing::Test {
 protected:
  // The window size in gameparams and the size of the recording device are set alike, as the
  // half-pixel offsets depend on it. The device is put in place last, and the one it replaces is
  // kept for TearDown.
  void SetUp() override {
    saved = gameparams;
    gameparams.width = 1024;
    gameparams.height = 768;
    device = testing_createrecordingdevice(&log, 1024, 768);
    previous = testing_replacedevice(device);
  }
  void TearDown() override {
    // The former device goes back before the recording one is released, so the program never holds
    // a released device.
    testing_replacedevice(previous);
    device->Release();
    gameparams = saved;
  }
  // The device writes into this log through a pointer, so the log must outlive it. As a member it
  // does: TearDown releases the device before the fixture is destroyed.
  CallLog log;
  LPDIRECT3DDEVICE9 device = nullptr;
  LPDIRECT3DDEVICE9 previous = nullptr;
  GameParams saved;
};

}  // namespace

TEST_F(HelperTest, FullScreenQuadCornersTakeOffHalfAPixelOfTheWindow) {
  drawscreenquadfull(nullptr, false);
  std::vector<QuadVertex> q = quadof(log.last("DrawPrimitiveUP"));
  // Half a pixel of 1024 is 0.5 / 1024 = 0.00048828125, and of 768 it is 0.5 / 768 = 0.00065104.
  // Both edges move by it, so the right one is at 1 - 0.00048828125 and the quad keeps its full
  // size.
  EXPECT_FLOAT_EQ(q[1].x, -0.00048828125f);
  EXPECT_FLOAT_EQ(q[0].x, 0.99951171875f);
  EXPECT_FLOAT_EQ(q[1].y, -0.00065104167f);
  EXPECT_FLOAT_EQ(q[3].y, 0.99934896f);
  // Strip order: top right, top left, bottom right, bottom left.
  const float uv[4][2] = {{1, 0}, {0, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(q[i].u, uv[i][0]) << i;
    EXPECT_EQ(q[i].v, uv[i][1]) << i;
    EXPECT_EQ(q[i].z, 0.0f);
  }
  // A strip of two triangles, with 20 bytes to a vertex.
  EXPECT_EQ(log.last("DrawPrimitiveUP")->text, "DrawPrimitiveUP TRIANGLESTRIP 2 20");
  // 0x102 is D3DFVF_XYZ (0x002) with D3DFVF_TEX1 (0x100), the layout of QuadVertex.
  EXPECT_EQ(log.last("SetFVF")->text, "SetFVF 0x102");
  D3DXMATRIX projection;
  // The quad's coordinates run from 0 to 1 across the window, so the projection has to take (0, 0)
  // to the top-left corner of clip space, (-1, 1), and (1, 1) to the bottom right, (1, -1).
  device->GetTransform(D3DTS_PROJECTION, &projection);
  D3DXVECTOR3 topleft(0, 0, 0), bottomright(1, 1, 0), clip;
  D3DXVec3TransformCoord(&clip, &topleft, &projection);
  EXPECT_FLOAT_EQ(clip.x, -1);
  EXPECT_FLOAT_EQ(clip.y, 1) << "y grows downward";
  D3DXVec3TransformCoord(&clip, &bottomright, &projection);
  EXPECT_FLOAT_EQ(clip.x, 1);
  EXPECT_FLOAT_EQ(clip.y, -1);
  EXPECT_EQ(log.count("SetTexture"), 0u) << "a null texture leaves stage 0 as it is";
}

TEST_F(HelperTest, ClipQuadCornersTakeOffHalfAPixelInClipSpace) {
  drawclipquad();
  std::vector<QuadVertex> q = quadof(log.last("DrawPrimitiveUP"));
  // Clip space is 2 units wide, so half a pixel is 1 / 1024 here and not 0.5 / 1024. The shift is
  // left and up, and up is positive in clip space, which is why y gains 1 / 768.
  EXPECT_FLOAT_EQ(q[0].x, 1 - 1 / 1024.0f);
  EXPECT_FLOAT_EQ(q[0].y, 1 + 1 / 768.0f);
  EXPECT_FLOAT_EQ(q[3].x, -1 - 1 / 1024.0f);
  EXPECT_FLOAT_EQ(q[3].y, -1 + 1 / 768.0f);
  // The corners are in clip space already, so the helper sets no transform.
  EXPECT_EQ(log.count("SetTransform"), 0u);
}

TEST_F(HelperTest, TheBlendFlagBlendsThatQuadOnlyAndLeavesBlendingOff) {
  // Blending is on before the draw, so the expected calls hold no switch to TRUE. The log is
  // cleared afterwards to keep this call out of them.
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  log.clear();
  drawscreenquad(nullptr, true, 0.25f, 0.25f, 0.5f, 0.5f);
  std::vector<std::string> expected = {"SetRenderState SRCBLEND SRCALPHA", "SetRenderState DESTBLEND INVSRCALPHA",
                                       "DrawPrimitiveUP TRIANGLESTRIP 2 20", "SetRenderState ALPHABLENDENABLE FALSE"};
  EXPECT_EQ(log.texts({"SetRenderState", "DrawPrimitiveUP"}), expected)
      << "states already as wanted are not set again; blending ends off";
  DWORD blending = TRUE;
  device->GetRenderState(D3DRS_ALPHABLENDENABLE, &blending);
  EXPECT_EQ(blending, static_cast<DWORD>(FALSE));
  log.clear();
  drawscreenquad(nullptr, false, 0, 0, 1, 1);
  EXPECT_EQ(log.count("SetRenderState"), 0u) << "without the flag no blend state is touched";
}

TEST_F(HelperTest, LinesAndCameraTransforms) {
  D3DXMATRIX view, projection;
  D3DXMatrixTranslation(&view, 0, 0, -5);
  D3DXMatrixPerspectiveFovRH(&projection, 1.0f, 4.0f / 3, 0.1f, 100);
  // Puts something other than the identity in the world transform, so the check below shows that
  // setcameratransforms resets it.
  device->SetTransform(D3DTS_WORLD, &view);
  setcameratransforms(view, projection);
  D3DXMATRIX got;
  device->GetTransform(D3DTS_VIEW, &got);
  EXPECT_EQ(got, view);
  device->GetTransform(D3DTS_PROJECTION, &got);
  EXPECT_EQ(got, projection);
  device->GetTransform(D3DTS_WORLD, &got);
  EXPECT_EQ(got, D3DXMATRIX()) << "the world transform is the identity";

  drawline(D3DXVECTOR3(1, 2, 3), D3DXVECTOR3(4, 5, 6), 0xffff0000, 0xff00ff00);
  // 0x42 is D3DFVF_XYZ (0x02) with D3DFVF_DIFFUSE (0x40): a position and a colour, 16 bytes a
  // vertex.
  EXPECT_EQ(log.last("SetFVF")->text, "SetFVF 0x42");
  const RecordedCall* line = log.last("DrawPrimitiveUP");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text, "DrawPrimitiveUP LINELIST 1 16");
  struct LineVertex {
    float x, y, z;
    DWORD color;
  } v[2];
  // Checked before the copy, which would otherwise read past a shorter recording.
  ASSERT_EQ(line->vertices.size(), sizeof v);
  std::memcpy(v, line->vertices.data(), sizeof v);
  EXPECT_EQ(v[0].x, 1);
  EXPECT_EQ(v[1].z, 6);
  EXPECT_EQ(v[0].color, 0xffff0000u);
  EXPECT_EQ(v[1].color, 0xff00ff00u);
}

TEST_F(HelperTest, EveryFrameClearsAndPresents) {
  presentblankframe();
  std::vector<std::string> expected = {"Clear TARGET|ZBUFFER|STENCIL 0xff000000 1 0", "BeginScene", "EndScene",
                                       "Present"};
  // The log is compared without a filter, so any further call in a blank frame fails the test too.
  EXPECT_EQ(log.texts(), expected);
}

TEST_F(HelperTest, AColourCorrectedQuadDrawsEveryPassWithTheLookOfTheScreen) {
  // The state manager's effect is the one drawn with: a recording one here.
  CStateManager& manager = CStateManager::getinstance();
  // The manager's own effect is only set aside, not released. It has to return before the test
  // ends, since the manager is shared.
  LPD3DXEFFECT own = manager.effect;
  manager.effect = testing_createrecordingeffect(device, &log, {{"TwoPassTech", 2}});
  float dt = manager.dt;
  // The fade moves 0.06 a second, so half a second gives the 0.03 expected below.
  manager.dt = 0.5f;
  colorcorrectionlow = D3DXVECTOR3(0.1f, 0.2f, 0.3f);
  screenluminosity = 0;
  settargetluminosity(1);
  IDirect3DTexture9* texture = nullptr;
  device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
  // The game's start screen may have made textures before this one.
  const std::string made = log.last("CreateTexture")->text;
  // "CreateTexture " is 14 characters long, so the label runs from there to the next space.
  const std::string label = made.substr(14, made.find(' ', 14) - 14);
  log.clear();

  drawcolorcorrectedfull(texture, "TwoPassTech");
  // The parameters are set after BeginPass, so CommitChanges has to come between them and the
  // draw; without it the effect would not pass them on to the device.
  std::vector<std::string> pass = {"effect.BeginPass",      "effect.SetFloatArray", "effect.SetFloatArray",
                                   "effect.SetFloatArray",  "effect.SetFloat",      "effect.SetFloat",
                                   "effect.SetTexture",     "effect.CommitChanges", "DrawPrimitiveUP",
                                   "effect.EndPass"};
  std::vector<std::string> names;
  for (const RecordedCall& call : log.calls) names.push_back(call.name());
  // Four calls come before the first pass, so its BeginPass is calls[4] and its parameters run
  // from calls[5] to calls[10]. The indices below rest on this.
  std::vector<std::string> expected = {"effect.SetMatrix", "SetFVF", "effect.SetTechnique", "effect.Begin"};
  expected.insert(expected.end(), pass.begin(), pass.end());
  expected.insert(expected.end(), pass.begin(), pass.end());
  expected.push_back("effect.End");
  EXPECT_EQ(names, expected);
  EXPECT_EQ(log.calls[0].text, "effect.SetMatrix view_projection");
  EXPECT_EQ(log.calls[5].text, "effect.SetFloatArray color_correction_low 3");
  EXPECT_EQ(log.calls[5].floats, (std::vector<float>{0.1f, 0.2f, 0.3f}));
  EXPECT_EQ(log.calls[8].text, "effect.SetFloat color_correction_luminosity 0.03") << "eased once, before it is uploaded";
  EXPECT_EQ(log.calls[9].text, "effect.SetFloat color_correction_saturation 1");
  EXPECT_EQ(log.calls[10].text, "effect.SetTexture diffuse_texture " + label);

  // Every call advances the fade, even one whose technique the effect lacks.
  log.clear();
  drawcolorcorrectedquad(nullptr, 0, 0, 0.5f, 0.5f, "NoSuchTech");
  // The second half second adds another 0.03, though nothing is drawn.
  EXPECT_FLOAT_EQ(screenluminosity, 0.06f);
  EXPECT_EQ(log.count("DrawPrimitiveUP"), 0u);
  EXPECT_EQ(log.count("effect.SetTexture"), 0u) << "no texture, no texture parameter";

  texture->Release();
  manager.effect->Release();
  manager.effect = own;
  manager.dt = dt;
  colorcorrectionlow = D3DXVECTOR3(0, 0, 0);
  screenluminosity = 0;
  settargetluminosity(0);
}

TEST(ScreenLuminosity, AFadeFromZeroToOneTakesAbout15point8SecondsAndEndsOnOne) {
  screenluminosity = 0;
  settargetluminosity(1);
  const float dt = 1.0f / 60;
  int frames = 0;
  // The limit on frames ends the loop if the fade never arrives; about 950 frames are expected.
  while (screenluminosity != 1.0f && frames < 10000) {
    easeluminosity(dt);
    ++frames;
  }
  EXPECT_EQ(screenluminosity, 1.0f);
  // The fade snaps once it is within 0.05 of the target, so only 0.95 is covered at 0.06 a second:
  // 15.83 seconds. Two frames of slack allow for rounding in the repeated sums.
  EXPECT_NEAR(frames * dt, 0.95f / 0.06f, 2 * dt);
  // And back down, snapping onto the target from 0.05 above it.
  settargetluminosity(0);
  easeluminosity(1.0f);
  EXPECT_FLOAT_EQ(screenluminosity, 0.94f);
  screenluminosity = 0.08f;
  easeluminosity(0.5f);
  EXPECT_EQ(screenluminosity, 0.0f) << "0.05 is within 0.05 of 0";
  screenluminosity = 0;
}

TEST(Easing, ApproachSnapsWithinFiveThousandths) {
  struct Case {
    float from, target, rate;
    bool scaled;
    float worldtime;
    float expected;
    bool arrived;
  };
  const Case cases[] = {
      {0.998f, 1.0f, 0.001f, false, 0, 1.0f, true},  // 0.999 > 0.995
      {0.0f, 1.0f, 0.1f, false, 0, 0.1f, false},
      {1.0f, 0.0f, 0.3f, false, 0, 0.7f, false},
      {0.008f, 0.0f, 0.004f, false, 0, 0.0f, true},   // 0.004 is within the snap
      {0.5f, 0.5f, 0.2f, false, 0, 0.5f, true},
      {0.0f, 1.0f, 0.1f, true, 0.5f, 0.05f, false},   // per second of the world's frame time
      {0.0f, 1.0f, 0.1f, true, 0.0f, 0.0f, false},
  };
  for (const Case& c : cases) {
    // The unscaled cases run with a world time of 0 and still move by their full rate, while the
    // scaled case at 0 stands still. The rate is positive either way; the target decides the
    // direction.
    setworldframetime(c.worldtime);
    float value = c.from;
    EXPECT_EQ(approachfloat(&value, c.target, c.rate, c.scaled), c.arrived) << c.from << " to " << c.target;
    EXPECT_FLOAT_EQ(value, c.expected) << c.from << " to " << c.target;
  }
  // The vector's rate counts per second of world time: 0.2 * 0.5 moves each component by 0.1.
  setworldframetime(0.5f);
  D3DXVECTOR3 v(0, 1, 0.998f);
  // False as long as one component is on its way: z would pass its target and lands on 1, but x
  // and y have not arrived.
  EXPECT_FALSE(approachvector(&v, 1, 0, 1, 0.2f));
  EXPECT_FLOAT_EQ(v.x, 0.1f);
  EXPECT_FLOAT_EQ(v.y, 0.9f);
  EXPECT_EQ(v.z, 1.0f);
  D3DXVECTOR3 there(1, 2, 3);
  EXPECT_TRUE(approachvector(&there, 1, 2, 3, 0.2f));
  // The world's frame time is shared, so it is left at 0.
  setworldframetime(0);
}

TEST(RandomHelpers, DrawTheGeneratorInTheirOrder) {
  // About 1 / 32767, which takes the generator's range of 0 to 32767 to 0 to 1. Subtracting 0.5
  // centres the vector components on zero.
  const float k = 3.0518509e-05f;
  // Seed 1 gives 41, 18467, 6334, 26500, ...
  csrand(1);
  D3DXVECTOR3 v = randomvector();
  EXPECT_FLOAT_EQ(v.z, 41 * k - 0.5f) << "z first";
  EXPECT_FLOAT_EQ(v.y, 18467 * k - 0.5f);
  EXPECT_FLOAT_EQ(v.x, 6334 * k - 0.5f);
  csrand(1);
  // With the flag only two numbers are drawn, z and then x, so x gets the second one. Seeding
  // again before each call starts the sequence over.
  v = randomvectorxz(true);
  EXPECT_FLOAT_EQ(v.z, 41 * k - 0.5f);
  EXPECT_FLOAT_EQ(v.x, 18467 * k - 0.5f);
  EXPECT_EQ(v.y, 0.0f);
  csrand(1);
  v = randomvectorxz(false);
  // Here y takes the second number, so x gets the third, 6334.
  EXPECT_FLOAT_EQ(v.x, 6334 * k - 0.5f) << "without the flag, as randomvector";
  csrand(1);
  EXPECT_FLOAT_EQ(random01(), 41 * k);
  csrand(1);
  // Drops the 41, so the angle comes from 18467, which is large enough to need wrapping.
  crand();
  float angle = randomangle();  // 18467 x 0.010986663 = 202.89, wrapped by 2 pi steps
  // Repeats the wrapping by hand: 202.89 less 32 turns of 6.2831855 is about 1.83. The comparison
  // allows 0.001, since repeated float subtraction gathers rounding.
  float wrapped = 18467 * 0.010986663f;
  while (wrapped > 3.1415927f) wrapped -= 6.2831855f;
  EXPECT_NEAR(angle, wrapped, 1e-3f);
  EXPECT_LE(std::fabs(angle), 3.1415927f);
}
