// The camera manager loaded as at a level start, with an injected millisecond
// clock, an input manager whose offsets and actions the test sets, the
// stand-in heroine at the origin and an open console to read reports.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "app/inputmanager.h"
#include "app/statemanager.h"
#include "cameras/cameramanager.h"
#include "platform/testing/clock.h"
#include "scripting/console.h"

class CameraFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_setclock([this] { return static_cast<int64_t>(now) * 10000; });
    states = std::make_unique<CStateManager>(CStateManager::ForTesting{});
    input = states->input;
    input->lastactivity = clock() - 100000;
    cameras().feeds.input = input;
    cameras().feeds.heroine = &cameras().standin;
    cameras().feeds.mousedx = &input->dx;
    cameras().feeds.mousedy = &input->dy;
    cameras().init();
    console().clear();
    if (!console().isopen()) console().toggle();
  }
  void TearDown() override {
    cameras().clear();
    cameras().feeds = TCameraFeeds();
    cameras().standin.reset();
    if (console().isopen()) console().toggle();
    console().clear();
    testing_setclock(nullptr);
  }

  static CameraManager& cameras() { return CameraManager::getinstance(); }
  static CConsole& console() { return CConsole::getinstance(); }
  static CameraStandIn& heroine() { return cameras().standin; }

  // Moves the clock on by the frame and runs the manager's update.
  void frame(float dt) {
    now += static_cast<uint64_t>(dt * 1000 + 0.5f);
    cameras().update(dt);
  }
  // The same for one camera's own update.
  void frameof(GameCamera* camera, float dt) {
    now += static_cast<uint64_t>(dt * 1000 + 0.5f);
    camera->update(dt);
  }
  // The mouse moved this frame (so the player is steering the camera).
  void steer(int32_t dx, int32_t dy) {
    input->dx = dx;
    input->dy = dy;
    input->lastactivity = clock();
  }
  // The millisecond clock as the game reads it: 32 bits that wrap.
  uint32_t clock() const { return static_cast<uint32_t>(now); }
  std::string lastline() const { return console().lines.empty() ? "" : console().lines.back().text; }

  std::unique_ptr<CStateManager> states;
  CInputManager* input = nullptr;
  // The millisecond clock; well past zero, as a running machine's clock is.
  uint64_t now = 1000000;
};
