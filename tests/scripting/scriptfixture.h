// A temporary game folder with "data/level<N>/scripts/" that the test fills
// with Lua files, entered as the working directory; an injected millisecond
// clock; an open console to read the report lines; and the script manager
// cleared before and after.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <lua.hpp>

#include "app/gsengine.h"
#include "platform/testing/clock.h"
#include "scripting/console.h"
#include "scripting/scriptmanager.h"

class ScriptFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/mossvale_scripts_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    previous = std::filesystem::current_path();
    std::filesystem::current_path(root);
    testing_setclock([this] { return static_cast<int64_t>(now) * 10000; });
    manager().clear();
    manager().delayed.clear();
    CConsole::getinstance().clear();
    CConsole::getinstance().toggle();
  }
  void TearDown() override {
    manager().clear();
    manager().delayed.clear();
    CConsole::getinstance().clear();
    testing_setclock(nullptr);
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(root);
  }

  static CScriptManager& manager() { return CScriptManager::getinstance(); }
  static CConsole& console() { return CConsole::getinstance(); }

  static std::string folder(int level) { return "./data/level" + std::to_string(level) + "/scripts/"; }
  void writescript(int level, const std::string& name, const std::string& text) {
    std::filesystem::create_directories(folder(level));
    std::ofstream(folder(level) + name) << text;
  }
  // Writes one script for the level and loads the level.
  void loadlevel(int level, const std::string& text) {
    writescript(level, "main.lua", text);
    GSEngine::getinstance().level = level;
    manager().init();
  }

  // A global of the level's Lua state as text ("nil" when it is not set).
  std::string global(const char* name) {
    lua_State* L = manager().getstate();
    lua_getglobal(L, name);
    std::string value = lua_isnil(L, -1)       ? "nil"
                        : lua_isboolean(L, -1) ? (lua_toboolean(L, -1) ? "true" : "false")
                                               : lua_tostring(L, -1);
    lua_pop(L, 1);
    return value;
  }

  std::filesystem::path root, previous;
  // The multimedia clock in milliseconds; 64 bits so tests can run it past the wrap.
  uint64_t now = 1000;
};
