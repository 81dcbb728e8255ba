// Runs the whole program as a player would, driven by a play script.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/gamerun.h"

TEST(GameRun, OpensItsWindowAndEndsWithStatusZeroWhenClosed) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  GameResult run = rungame("10 describe\n300 close\n");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("window \"Mossvale\" client 1024x768"), std::string::npos) << run.output;
}
