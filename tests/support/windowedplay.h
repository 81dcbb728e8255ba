// Levels played in a game window with the real device (under Xvfb), for the
// tests that look at what a level draws. Small, to keep the software renderer
// quick; every drawing test of the process shares the first window.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/gameparams.h"
#include "render/device.h"
#include "scripting/scriptfunctions.h"
#include "tests/support/playtest.h"
#include "tests/support/screenshots.h"

class WindowedPlay : public ::testing::Test {
 protected:
  static constexpr int width = 320;
  static constexpr int height = 240;

  void SetUp() override {
    gameparams.width = width;
    gameparams.height = height;
    PlayTest::Options options;
    options.window = true;
    play = std::make_unique<PlayTest>(options);
  }
  void TearDown() override { play.reset(); }

  // Into the level and a second of frames, with the picture faded in at once
  // (luminosity 0: as it is).
  void playsecond(int level) {
    ASSERT_TRUE(play->enterlevel(level));
    play->run(1);
    scriptfunctions::fadeinstantly(0);
    play->run(59);
  }
  // The same moment drawn again (the world does not move), and what it shows.
  screenshots::Picture redraw() {
    play->engine().render();
    return screenshots::backbuffer(getdevice());
  }

  std::unique_ptr<PlayTest> play;
};
