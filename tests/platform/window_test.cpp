/*
 * Exercises keys, cursor, message queue and files through the Win32-style calls a program would
 * make. Input goes in through the testing_ functions or SetCursorPos and comes back through
 * iskeydown, PeekMessageA and GetCursorPos. The held keys, the queue and the cursor are shared by
 * the whole process, so tests that depend on them first bring them to a known state.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/debugprint.h"
#include "platform/testing/input_script.h"
#include "platform/win32.h"

TEST(WindowLayer, KeyStateFollowsHeldKeysAndKeepsLeftAndRightApart) {
  testing_clearkeys();
  EXPECT_FALSE(iskeydown('W'));
  testing_setkey('W', true);
  testing_setkey(VK_LSHIFT, true);
  EXPECT_TRUE(iskeydown('W'));
  EXPECT_TRUE(iskeydown(VK_LSHIFT));
  EXPECT_FALSE(iskeydown(VK_RSHIFT));
  // The top bit says that the key is down; the mask drops the other bits, which the test makes no
  // claim about.
  EXPECT_EQ(GetAsyncKeyState('W') & 0x8000, 0x8000);
  testing_clearkeys();
  EXPECT_FALSE(iskeydown('W'));
}

TEST(WindowLayer, CursorDisplayCounterIsReturned) {
  // Callers hide the cursor by calling until the counter is negative.
  int start = ShowCursor(TRUE) - 1;
  // ShowCursor returns the counter after the change. From 0 the calls give 1, 0, -1 and 0, so the
  // test leaves the counter as it found it.
  EXPECT_EQ(ShowCursor(FALSE), start);
  EXPECT_EQ(ShowCursor(FALSE), start - 1);
  EXPECT_EQ(ShowCursor(TRUE), start);
}

TEST(WindowLayer, ControlKeysBecomeCharacters) {
  MSG drain;
  // A message left over from before would be taken for the character that TranslateMessage is
  // expected to queue.
  while (PeekMessageA(&drain, nullptr, 0, 0, PM_REMOVE)) {
  }
  const std::pair<int, bool> cases[] = {{VK_BACK, true}, {VK_RETURN, true}, {VK_ESCAPE, true}, {'A', false}};
  for (auto [key, makesChar] : cases) {
    MSG down{nullptr, WM_KEYDOWN, static_cast<WPARAM>(key), 1, 0, {0, 0}};
    EXPECT_EQ(TranslateMessage(&down) != 0, makesChar) << key;
    MSG next;
    bool queued = PeekMessageA(&next, nullptr, 0, 0, PM_REMOVE) != 0;
    EXPECT_EQ(queued, makesChar) << key;
    if (queued) {
      EXPECT_EQ(next.message, WM_CHAR);
      // Backspace, return and escape have key codes equal to their character codes, 8, 13 and 27,
      // so one value checks both.
      EXPECT_EQ(next.wParam, static_cast<WPARAM>(key));
    }
  }
}

namespace {

void drainqueue() {
  MSG drain;
  while (PeekMessageA(&drain, nullptr, 0, 0, PM_REMOVE)) {
  }
}

// The messages waiting, taken from the queue in their order.
std::vector<MSG> takequeue() {
  std::vector<MSG> taken;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) taken.push_back(msg);
  return taken;
}

}  // namespace

TEST(WindowLayer, AtMostOneMouseMoveWaitsAndItHoldsTheNewestPosition) {
  drainqueue();
  testing_setcursor(true, 100, 100);
  SetCursorPos(120, 100);
  testing_postmessage(nullptr, WM_CHAR, 'a', 1);
  // The waiting move is updated where it stands, so it is still taken before 'a' although this
  // position came later.
  SetCursorPos(140, 110);
  testing_movepointer(nullptr, 160, 120);
  testing_postmessage(nullptr, WM_CHAR, 'b', 1);
  std::vector<MSG> taken = takequeue();
  ASSERT_EQ(taken.size(), 3u);
  EXPECT_EQ(taken[0].message, WM_MOUSEMOVE);
  // lParam carries y in the high 16 bits and x in the low ones.
  EXPECT_EQ(taken[0].lParam, (120 << 16) | 160) << "the newest position";
  EXPECT_EQ(taken[1].wParam, static_cast<WPARAM>('a'));
  EXPECT_EQ(taken[2].wParam, static_cast<WPARAM>('b'));
  // Once taken, the next move waits again.
  SetCursorPos(10, 20);
  taken = takequeue();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].lParam, (20 << 16) | 10);
  testing_setcursor(false);
}

TEST(WindowLayer, AMoveToWhereTheCursorAlreadyIsSendsNoMessage) {
  drainqueue();
  testing_setcursor(true, 512, 384);
  // The cursor was just placed at this point, so neither way of moving it may queue anything.
  SetCursorPos(512, 384);
  testing_movepointer(nullptr, 512, 384);
  EXPECT_EQ(testing_queuedmessages(), 0u);
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 512);
  EXPECT_EQ(p.y, 384);
  testing_setcursor(false);
}

TEST(WindowLayer, FilesOpenByWindowsPathsAndSearchInNameOrder) {
  namespace fs = std::filesystem;
  fs::path folder = fs::temp_directory_path() / "mossvale_find_test";
  // Files left by an interrupted run would change the search results, so the folder is removed
  // first.
  fs::remove_all(folder);
  fs::create_directories(folder / "scripts");
  for (const char* name : {"b.lua", "a.lua", "c.txt", "10.lua"}) std::ofstream(folder / "scripts" / name) << "x";

  std::string windowsFolder = folder.string() + "\\scripts\\";
  // The files were created in another order, so the result shows sorting by name, digits before
  // letters. The pattern leaves out c.txt, and a missing folder gives an empty list.
  EXPECT_EQ(win32_findfiles(windowsFolder, "*.lua"), (std::vector<std::string>{"10.lua", "a.lua", "b.lua"}));
  EXPECT_TRUE(win32_findfiles(folder.string() + "/missing", "*.lua").empty());

  FILE* f = win32_fopen(folder.string() + "\\scripts\\a.lua", "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(std::fgetc(f), 'x');
  std::fclose(f);
  EXPECT_EQ(win32_path(".\\data\\config\\window.txt"), "./data/config/window.txt");
  fs::remove_all(folder);
}
