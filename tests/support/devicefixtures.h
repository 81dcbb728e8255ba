// Fixtures of the tests that draw through the program's device (render/device.h):
//   RecordingDeviceTest  a recording device in the program's place, its calls in log
//   ProgramDeviceTest    the program's own device, made by createdevice on a
//                        window of the configured size (64 x 48); needs a display
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/gameparams.h"
#include "platform/testing/recording.h"
#include "render/device.h"
#include "tests/platform/graphicstest.h"

class RecordingDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device = testing_createrecordingdevice(&log, 64, 48);
    previous = testing_replacedevice(device);
    log.clear();
  }
  void TearDown() override {
    testing_replacedevice(previous);
    device->Release();
  }
  CallLog log;
  LPDIRECT3DDEVICE9 device = nullptr;
  LPDIRECT3DDEVICE9 previous = nullptr;
};

class ProgramDeviceTest : public ::testing::Test {
 protected:
  static constexpr int width = 64;
  static constexpr int height = 48;
  void SetUp() override {
    saved = gameparams;
    gameparams.width = width;
    gameparams.height = height;
    if (!std::getenv("DISPLAY")) GTEST_FAIL() << "drawing tests need a display: run them under xvfb-run";
    ASSERT_TRUE(createdevice(graphicstest::window(width, height)));
    device = getdevice();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xff000000, 1, 0);
  }
  void TearDown() override {
    releasedevice();
    gameparams = saved;
  }
  LPDIRECT3DDEVICE9 device = nullptr;
  GameParams saved;
};
