// The recording device and effect: a frame's calls in order, without pixels.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/testing/recording.h"

TEST(RecordingDevice, LogsAFramesCallsInOrderAndRefusesWhatADeviceRefuses) {
  CallLog log;
  LPDIRECT3DDEVICE9 device = testing_createrecordingdevice(&log, 64, 48);
  IDirect3DTexture9* target = nullptr;
  // This texture is the one the log later calls texture1, and the surface taken from it is its
  // level0.
  device->CreateTexture(32, 24, 1, D3DUSAGE_RENDERTARGET, D3DFMT_R32F, D3DPOOL_DEFAULT, &target, nullptr);
  IDirect3DSurface9* surface = nullptr;
  target->GetSurfaceLevel(0, &surface);
  // The log is emptied after the setup, so the expected list can start at SetRenderTarget.
  log.clear();

  device->SetRenderTarget(0, surface);
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xffc8c8c8, 1.0f, 0);
  device->BeginScene();
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
  const float vertices[2][3] = {{0, 0, 0}, {1, 1, 1}};
  device->SetFVF(D3DFVF_XYZ);
  // One line takes two vertices of 12 bytes each, so 24 bytes are kept with the call. Its text
  // gives the primitive type, the count and the stride.
  device->DrawPrimitiveUP(D3DPT_LINELIST, 1, vertices, 12);
  device->EndScene();
  device->Present(nullptr, nullptr, nullptr, nullptr);
  // No scene is open any more, so this call is refused. It is still logged, with "failed" after
  // its name.
  device->EndScene();

  std::vector<std::string> expected = {"SetRenderTarget 0 texture1.level0",
                                       "Clear TARGET|ZBUFFER 0xffc8c8c8 1 0",
                                       "BeginScene",
                                       "SetRenderState CULLMODE CW",
                                       "SetFVF 0x2",
                                       "DrawPrimitiveUP LINELIST 1 12",
                                       "EndScene",
                                       "Present",
                                       "EndScene failed"};
  // The whole list is compared, so a call that is missing, extra or out of order fails the test.
  EXPECT_EQ(log.texts(), expected);
  const RecordedCall* draw = log.last("DrawPrimitiveUP");
  ASSERT_NE(draw, nullptr);
  ASSERT_EQ(draw->vertices.size(), 24u);
  EXPECT_EQ(std::memcmp(draw->vertices.data(), vertices, 24), 0) << "the vertices drawn are kept";
  // The filter keeps the order and counts the refused call too: one BeginScene and two EndScene
  // make 3.
  EXPECT_EQ(log.texts({"BeginScene", "EndScene"}).size(), 3u);
  surface->Release();
  target->Release();
  device->Release();
}

TEST(RecordingDevice, AnEffectLoadedOnItHasTheFilesTechniquesAndLogsItsPasses) {
  CallLog log;
  LPDIRECT3DDEVICE9 device = testing_createrecordingdevice(&log, 64, 48);
  LPD3DXEFFECT effect = nullptr;
  LPD3DXBUFFER errors = nullptr;
  // The path is relative, so the test has to run from a folder that holds data. The assertion
  // stops it before a null effect is used.
  ASSERT_EQ(D3DXCreateEffectFromFileA(device, "data\\effects.fxo", nullptr, nullptr, 0, nullptr, &effect, &errors), D3D_OK);
  EXPECT_NE(effect->GetTechniqueByName("NothingTech"), nullptr);
  log.clear();
  effect->SetTechnique("NothingTech");
  UINT passes = 0;
  // With flags of 0 the effect saves the device's states here and puts them back in End, which is
  // where the last two expected lines come from.
  effect->Begin(&passes, 0);
  EXPECT_EQ(passes, 1u);
  effect->BeginPass(0);
  effect->SetFloat("color_correction_luminosity", 0.5f);
  // A parameter changed between BeginPass and EndPass reaches the device through CommitChanges, so
  // a draw in the pass would have to come after this call.
  effect->CommitChanges();
  effect->EndPass();
  effect->End();
  std::vector<std::string> expected = {"effect.SetTechnique NothingTech",
                                       "effect.Begin 1",
                                       "effect.BeginPass 0",
                                       "SetRenderState ZENABLE FALSE",
                                       "SetRenderState ALPHABLENDENABLE FALSE",
                                       "effect.SetFloat color_correction_luminosity 0.5",
                                       "effect.CommitChanges",
                                       "effect.EndPass",
                                       "effect.End",
                                       "SetRenderState ZENABLE TRUE",
                                       "SetRenderState ALPHABLENDENABLE FALSE"};
  // ALPHABLENDENABLE is FALSE both in the pass and before it, yet it is logged again at the end:
  // restoring covers the states the pass set, whether or not their values differ.
  EXPECT_EQ(log.texts(), expected) << "the pass's states, and the device's own put back at the end";
  // 0.5 has an exact binary form, so the floats can be compared without a tolerance.
  EXPECT_EQ(log.last("effect.SetFloat")->floats, std::vector<float>{0.5f});

  // This effect needs no file: its techniques come from the list, each a name with its number of
  // passes.
  LPD3DXEFFECT made = testing_createrecordingeffect(device, &log, {{"Two", 2}});
  made->SetTechnique("Absent");
  made->Begin(&passes, 0);
  // passes still held 1 from the first effect, so the 0 shows that Begin writes the count even
  // when there is nothing to run.
  EXPECT_EQ(passes, 0u) << "a technique it lacks has no passes";
  made->End();
  made->SetTechnique("Two");
  made->Begin(&passes, 0);
  EXPECT_EQ(passes, 2u);
  made->End();
  made->Release();
  effect->Release();
  device->Release();
}
