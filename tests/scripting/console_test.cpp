/*
 * Feeds the console characters as the keyboard would and checks its pending text, history, output
 * lines and layout without drawing anything. A carriage return enters the typed line; entered
 * lines join the pending text until a semicolon lets it run as Lua, and a few words such as clear
 * and close are commands instead. The console is a singleton that the fixture hands to these tests
 * already open, so a first toggle closes it.
 */
#include <string>
#include <vector>

#include "tests/scripting/scriptfixture.h"

namespace {

using Console = ScriptFixture;

void type(const std::string& text) {
  for (char c : text) CConsole::getinstance().onchar(c);
}
void enter(const std::string& line) {
  type(line);
  CConsole::getinstance().onchar('\r');
}

}  // namespace

TEST_F(Console, TypedLinesGatherUntilOneHoldsASemicolon) {
  loadlevel(3, "a = 0\n");
  enter("a=");
  EXPECT_EQ(console().pending, "a=");
  EXPECT_EQ(global("a"), "0");
  // The pending text becomes "a=1;", runs because of the semicolon, and is then emptied.
  enter("1;");
  EXPECT_EQ(global("a"), "1");
  EXPECT_EQ(console().pending, "");
  EXPECT_EQ(console().input, "");
  // Lines join without a separator, so "b =" and "2" make "b =2;".
  enter("b =");
  enter("2;");
  EXPECT_EQ(global("b"), "2");
  EXPECT_TRUE(console().lines.empty());
}

TEST_F(Console, BadLuaTypedInReportsTheFailure) {
  loadlevel(3, "a = 0\n");
  enter("a = = 1;");
  // A success prints nothing, as the test above shows, but a syntax error gives one red line.
  ASSERT_EQ(console().lines.size(), 1u);
  EXPECT_EQ(console().lines[0].text, "<FAILED> Cannot execute function");
  EXPECT_EQ(console().lines[0].r, 255);
  EXPECT_EQ(console().lines[0].g, 0);
}

TEST_F(Console, KeepsTheSixLatestLinesAndDropsLinesWhileClosed) {
  // Of eight lines the first two are pushed out, leaving 3 to 8.
  for (int i = 1; i <= 8; ++i) console().print("line " + std::to_string(i), 0, 255, 0);
  ASSERT_EQ(console().lines.size(), 6u);
  EXPECT_EQ(console().lines.front().text, "line 3");
  EXPECT_EQ(console().lines.back().text, "line 8");

  console().toggle();
  ASSERT_FALSE(console().isopen());
  // A line printed while the console is closed is lost, not kept for the next opening.
  console().print("while closed", 255, 255, 0);
  console().toggle();
  EXPECT_EQ(console().lines.back().text, "line 8");
  console().print("after opening", 255, 255, 0);
  EXPECT_EQ(console().lines.back().text, "after opening");
  EXPECT_EQ(console().lines.back().b, 0);
}

TEST_F(Console, HistoryCyclesFromTheOldestLineThroughAnEmptyOne) {
  for (const char* line : {"one", "two", "three"}) enter(line);
  std::vector<std::string> recalled;
  // Six steps through three lines cover a full round of four, the empty line included, and the
  // start of a second.
  for (int i = 0; i < 6; ++i) {
    console().nexthistory();
    recalled.push_back(console().input);
  }
  EXPECT_EQ(recalled, (std::vector<std::string>{"one", "two", "three", "", "one", "two"}));
}

TEST_F(Console, TheEighthTypedLineEmptiesTheHistoryFirst) {
  for (int i = 1; i <= 7; ++i) enter("l" + std::to_string(i));
  EXPECT_EQ(console().history.size(), 7u);
  // The history is not a sliding window: at seven lines the next one clears it, so l8 stands alone
  // where l2 to l8 might be expected.
  enter("l8");
  EXPECT_EQ(console().history, std::vector<std::string>{"l8"});
}

TEST_F(Console, CloseAndClearCommandsAndEditingKeys) {
  // Leaves pending text behind so that clear has something to drop. The command itself does not
  // enter the history either.
  enter("x=");
  console().print("a line", 0, 255, 0);
  enter("clear");
  EXPECT_TRUE(console().history.empty());
  EXPECT_TRUE(console().lines.empty());
  EXPECT_EQ(console().pending, "");
  EXPECT_TRUE(console().isopen());

  type("abx");
  console().onchar('\b');
  console().onchar('\x1b');  // Escape adds nothing to the line
  EXPECT_EQ(console().input, "ab");
  console().onchar('\b');
  console().onchar('\b');
  console().onchar('\b');  // nothing left to remove
  EXPECT_EQ(console().input, "");

  enter("y=");
  enter("close");
  EXPECT_FALSE(console().isopen());
  EXPECT_EQ(console().pending, "");
  EXPECT_EQ(console().input, "");

  console().toggle();
  type("half");
  // Tab closes the console and throws the half-typed line away without entering it.
  console().onchar('\t');
  EXPECT_FALSE(console().isopen());
  EXPECT_EQ(console().input, "");
}

TEST_F(Console, ExitEndsTheProcess) {
  // The statement runs in a child process, so the exit does not end the test run.
  EXPECT_EXIT(enter("exit"), ::testing::ExitedWithCode(255), "");
}

TEST_F(Console, LevelLoadAndUnload) {
  enter("kept");
  console().print("kept too", 0, 255, 0);
  type("typing");
  // init closes the console and drops the half-typed line but keeps history and output; clear,
  // further down, drops those and the pending text as well.
  console().init();
  EXPECT_FALSE(console().isopen());
  EXPECT_EQ(console().input, "");
  EXPECT_EQ(console().history, std::vector<std::string>{"kept"});
  EXPECT_EQ(console().lines.size(), 1u);
  EXPECT_EQ(console().outputrect.top, 500);
  EXPECT_EQ(console().inputrect.top, 650);

  console().toggle();
  enter("z=");
  console().clear();
  EXPECT_FALSE(console().isopen());
  EXPECT_TRUE(console().history.empty());
  EXPECT_TRUE(console().lines.empty());
  EXPECT_EQ(console().pending, "");
}

TEST_F(Console, LayoutPlacesLinesPendingTextAndTheInputLine) {
  console().print("<OK> HUD shown", 0, 255, 0);
  console().print("<FAILED> Player not found", 255, 0, 0);
  enter("a=");
  type("1");
  // Rows are 15 apart: output lines start at 500, the pending text at 650 and the input line below
  // it at 665, with its prompt and cursor added. All of them share the right and bottom edges.
  const struct {
    const char* text;
    LONG left, top;
    float r, g, b;
  } expected[] = {
      {"<OK> HUD shown", 10, 500, 0, 255, 0},
      {"<FAILED> Player not found", 10, 515, 255, 0, 0},
      {"a=", 10, 650, 160, 160, 160},
      {"> 1_", 10, 665, 255, 255, 255},
  };
  std::vector<TConsoleText> texts = console().layout();
  ASSERT_EQ(texts.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(texts[i].text, expected[i].text);
    EXPECT_EQ(texts[i].rect.left, expected[i].left);
    EXPECT_EQ(texts[i].rect.top, expected[i].top);
    EXPECT_EQ(texts[i].rect.right, 850);
    EXPECT_EQ(texts[i].rect.bottom, 950);
    EXPECT_EQ(texts[i].r, expected[i].r);
    EXPECT_EQ(texts[i].g, expected[i].g);
    EXPECT_EQ(texts[i].b, expected[i].b);
  }

  // With nothing pending the input line moves up into that row, from 665 to 650.
  console().pending.clear();
  texts = console().layout();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[2].rect.top, 650);

  console().toggle();
  EXPECT_TRUE(console().layout().empty());
}
