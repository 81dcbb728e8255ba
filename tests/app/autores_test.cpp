// "autores" on a desktop larger than the configured window: the size the
// start-up writes into the record is the desktop's, and a level's frame
// constants follow it.
#include <gtest/gtest.h>

#include "app/winmain.h"
#include "core/gameparams.h"
#include "tests/support/playtest.h"

TEST(Autores, ALevelsFrameConstantsFollowALargerDesktop) {
  RECT desktop;
  if (!GetWindowRect(GetDesktopWindow(), &desktop)) GTEST_SKIP() << "no display";
  const int dw = desktop.right - desktop.left, dh = desktop.bottom - desktop.top;
  gameparams.width = dw / 2;
  gameparams.height = dh / 2;
  gameparams.autores = true;
  applyautores(gameparams);
  EXPECT_EQ(gameparams.width, dw);
  EXPECT_EQ(gameparams.height, dh);

  PlayTest play;
  ASSERT_TRUE(play.enterlevel(1));
  const float w = static_cast<float>(dw), h = static_cast<float>(dh);
  const float expected[6] = {1 / w, 1 / h, 2 / w, 2 / h, 0.5f / w, 0.5f / h};
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(play.engine().rcpframe[i], expected[i]) << i;
}
