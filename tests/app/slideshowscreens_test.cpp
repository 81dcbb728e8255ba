// The start, intro and ending screens: accept or pause ends the show, and the
// switch to what follows comes on the next frame.
#include <functional>
#include <memory>

#include "app/gsending.h"
#include "app/gsengine.h"
#include "app/gsintro.h"
#include "app/gsstartgame.h"
#include "platform/testing/input_script.h"
#include "platform/win32.h"
#include "tests/support/screentest.h"

namespace {

class SlideShowScreens : public ScreenTest {};

struct Screen {
  const char* name;
  std::function<GSSlideShowScreen*()> make;
  // What the switch at the end leads to: the screen and the level index.
  const char* next;
  int level;
};

const Screen screens[] = {
    {"start_game", [] { return new GSStartGame(); }, "main_menu", 5},
    {"intro", [] { return new GSIntro(); }, "loading", 1},
    {"ending", [] { return new GSEnding(); }, "loading", -1},
};

}  // namespace

TEST_F(SlideShowScreens, AcceptOrPauseEndsTheShowAndTheNextFrameSwitches) {
  for (const Screen& s : screens) {
    for (int key : {VK_RETURN, VK_ESCAPE}) {
      const std::string label = std::string(s.name) + " with key " + std::to_string(key);
      std::unique_ptr<GSSlideShowScreen> screen(s.make());
      resetmanager();
      registerscreen(s.name, screen.get());
      registerjournalscreens();
      GSEngine::getinstance().level = 5;
      manager->current = s.name;
      manager->entercurrent();
      ASSERT_NE(screen->show, nullptr);
      EXPECT_FALSE(screen->show->slides.empty()) << label << ": the data set's show";

      for (int i = 0; i < 30; ++i) frame();
      EXPECT_EQ(manager->current, s.name) << label << ": the show runs on by itself";
      frame({key});
      EXPECT_EQ(manager->current, s.name) << label;
      ASSERT_NE(screen->show, nullptr);
      EXPECT_TRUE(screen->show->finished) << label;
      // Held on, the key does not matter any more: the switch comes now.
      frame({key});
      EXPECT_EQ(manager->current, s.next) << label;
      EXPECT_EQ(GSEngine::getinstance().level, s.level) << label;
      EXPECT_EQ(screen->show, nullptr) << label << ": leaving frees the show";
      manager->current = "";
    }
  }
}

TEST_F(SlideShowScreens, AKeyHeldFromBeforeDoesNotSkipTheShow) {
  GSIntro intro;
  registerscreen("intro", &intro);
  registerjournalscreens();
  manager->current = "intro";
  frame({VK_RETURN});
  manager->entercurrent();
  for (int i = 0; i < 10; ++i) frame({VK_RETURN});
  EXPECT_FALSE(intro.show->finished);
  EXPECT_EQ(manager->current, "intro");
  manager->exitcurrent();
  manager->current = "";
}
