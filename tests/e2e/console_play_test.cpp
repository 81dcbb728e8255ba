// The developer console as a player uses it in a level: F1 opens it, a typed
// line of Lua runs in the level's Lua state, and it does not open on the menus.
#include <gtest/gtest.h>

#include <lua.hpp>

#include "app/winmain.h"
#include "scripting/console.h"
#include "scripting/scriptmanager.h"
#include "tests/support/playtest.h"

namespace {

void type(const std::string& text) {
  for (char c : text) WndProc(nullptr, WM_CHAR, static_cast<unsigned char>(c), 1);
}

double luanumber(const char* global) {
  lua_State* L = CScriptManager::getinstance().getstate();
  lua_getglobal(L, global);
  double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -1;
  lua_pop(L, 1);
  return value;
}

}  // namespace

TEST(ConsolePlay, ALineTypedInALevelRunsInItsLuaState) {
  PlayTest play;
  CConsole& console = CConsole::getinstance();
  ASSERT_FALSE(console.isopen());
  WndProc(nullptr, WM_KEYDOWN, CConsole::togglekey, 1);
  EXPECT_FALSE(console.isopen()) << "the console does not open on the menus";

  ASSERT_TRUE(play.enterlevel(1));
  play.run(5);
  WndProc(nullptr, WM_KEYDOWN, CConsole::togglekey, 1);
  ASSERT_TRUE(console.isopen());
  type("typed = 40 + 2;\r");
  EXPECT_EQ(luanumber("typed"), 42);

  play.run(2);
  play.leavetomenus();
  EXPECT_FALSE(console.isopen()) << "leaving the level closes the console";
}
