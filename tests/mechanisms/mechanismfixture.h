// A scene of the test's own for the mechanism controllers: objects without
// meshes placed by their world matrices, the controllers the factory gives
// them, a level script for the Lua they call, the millisecond clock under the
// test's control and an open console whose lines the test reads.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/testing/clock.h"
#include "scripting/console.h"
#include "scripting/scriptmanager.h"
#include "tests/world/scenefixture.h"
#include "world/controllableobject.h"

class MechanismFixture : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    testing_setclock([this] { return static_cast<int64_t>(clock) * 10000; });
    CConsole::getinstance().clear();
    CConsole::getinstance().toggle();
  }
  void TearDown() override {
    CConsole::getinstance().clear();
    testing_setclock(nullptr);
    SceneFixture::TearDown();
  }

  // The level's script, run before the scene as a level's are.
  void script(const std::string& text) {
    write(folder() / "scripts" / "test.lua", text);
    CScriptManager::getinstance().init();
  }
  // An object at (x, y, z) facing +z; bound gives it a collision body.
  static std::string placed(const std::string& name, float x, float y, float z, const std::string& inner = "",
                            bool bound = false) {
    return "<object name=\"" + name + "\" world=\"1 0 0 0 1 0 0 0 1 " + std::to_string(x) + " " +
           std::to_string(y) + " " + std::to_string(z) + "\"" + (bound ? " bounding=\"true\"" : "") + ">" + inner +
           "</object>";
  }
  static std::string controller(const std::string& attributes) { return "<controller " + attributes + "/>"; }

  static ControllableObject* controllable(const std::string& name) {
    return CScriptManager::getinstance().getcontroller(name);
  }
  // Frames of dt seconds of one controllable object, the clock moving along.
  void run(const std::string& name, int frames, float dt) {
    ControllableObject* object = controllable(name);
    ASSERT_NE(object, nullptr) << name;
    for (int i = 0; i < frames; ++i) {
      clock += static_cast<uint64_t>(dt * 1000);
      object->update(dt);
    }
  }
  static std::vector<std::string> lines() {
    std::vector<std::string> texts;
    for (const TConsoleLine& line : CConsole::getinstance().lines) texts.push_back(line.text);
    return texts;
  }
  static void clearlines() { CConsole::getinstance().lines.clear(); }

  // The multimedia clock in milliseconds; 64 bits so a test can pass the wrap.
  uint64_t clock = 1000;
};
