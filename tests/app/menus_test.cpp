// The main menu, the level menu and the loading screen: where each button
// leads, the loading screen's switch for every level index, what it draws
// before a level, and quitting.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "core/gameparams.h"
#include "app/gsengine.h"
#include "app/gslevelmenu.h"
#include "app/gsloading.h"
#include "app/gsmainmenu.h"
#include "app/inputmanager.h"
#include "platform/testing/audio.h"
#include "platform/win32.h"
#include "render/device.h"
#include "render/texturemanager.h"
#include "sound/soundmanager.h"
#include "tests/support/screentest.h"

namespace {

// Edges as fractions of the screen, 0 to 1; the second pair is the far corner, not a size.
struct Rect {
  float x0, y0, x1, y1;
};

Rect mainbutton(int row) {
  const float y[] = {0.6296296f, 0.6990741f, 0.7685185f, 0.837963f};
  return {0.3515625f, y[row], 0.3515625f + 0.2666667f, y[row] + 0.1185185f};
}
enum { NEWGAME, CONTINUE, CHAPTERSELECT, QUIT };

// Counts from 1. Rows lie 0.0926 apart but are 0.1185 high, so neighbours overlap; the middle of a
// row still falls inside that row alone.
Rect levelbutton(int i) {
  float y = 0.2407407f + static_cast<float>(i - 1) * 0.0925926f;
  return {0.2734375f, y, 0.2734375f + 0.5333334f, y + 0.1185185f};
}
const Rect backbutton{0.7864583f, 0.8703704f, 0.7864583f + 0.1333333f, 0.8703704f + 0.1185185f};

// The n-th word of a logged call.
std::string word(const std::string& text, int n) {
  // n counts from 0, so word 0 is the call's name. Past the end, the last word read comes back.
  std::istringstream in(text);
  std::string w;
  for (int i = 0; i <= n; ++i) in >> w;
  return w;
}

// Registers the two menus and the loading screen and starts each test in the main menu. Tests move
// on from there by clicking the middle of a rectangle, or by writing the current state or level
// index themselves and calling changestate.
class Menus : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    registerscreen("main_menu", &mainmenu);
    registerscreen("level_menu", &levelmenu);
    registerscreen("loading", &loading);
    registerjournalscreens();
    manager->current = "start_game";
    manager->changestate("main_menu");
    journal.clear();
  }
  // Hover, press and release over the middle of a rectangle, a frame each.
  void click(Rect r) {
    // The new game button, for one, is pressed at pixel 496, 529. The screen it leads to is
    // already current when click returns, as the release frame does the switch.
    cursorto(static_cast<int>((r.x0 + r.x1) / 2 * 1024), static_cast<int>((r.y0 + r.y1) / 2 * 768));
    frame();
    frame({VK_LBUTTON});
    frame();
  }

  GSMainMenu mainmenu;
  GSLevelMenu levelmenu;
  GSLoading loading;
};

}  // namespace

TEST_F(Menus, MainMenuButtonsLeadWhereTheySay) {
  struct Case {
    const char* what;
    int button;
    const char* current;
    int level;
    // The loading screen's next frame, where it leads.
    const char* after;
  };
  gameparams.savelevel = 4;
  const Case cases[] = {
      {"new game", NEWGAME, "loading", 0, "intro"},
      {"continue", CONTINUE, "loading", 4, "engine"},
      {"chapter select", CHAPTERSELECT, "level_menu", -5, "level_menu"},
  };
  for (const Case& c : cases) {
    // No button sets -5, so the value surviving shows that chapter select leaves the level alone.
    GSEngine::getinstance().level = -5;
    // Assigned directly, which leaves no screen; changestate then enters the menu as if coming
    // from the loading screen.
    manager->current = "loading";
    manager->changestate("main_menu");
    journal.clear();
    click(mainbutton(c.button));
    EXPECT_EQ(manager->current, c.current) << c.what;
    EXPECT_EQ(GSEngine::getinstance().level, c.level) << c.what;
    // The loading screen passes on in its own update, one frame after the click; the level menu
    // just stays.
    frame();
    EXPECT_EQ(manager->current, c.after) << c.what;
    if (std::strcmp(c.current, "level_menu") == 0) {
      EXPECT_TRUE(journal.empty()) << "the menus stay entered as a pair";
      EXPECT_EQ(levelmenu.levels.size(), 6u);
      EXPECT_NE(mainmenu.quit, nullptr);
    } else {
      EXPECT_EQ(mainmenu.quit, nullptr) << c.what << ": leaving frees the buttons";
      EXPECT_TRUE(levelmenu.levels.empty()) << c.what;
    }
    // Leaves the screen the case ended in before the next case starts; the lookup keeps this to
    // names that are registered.
    if (manager->states.count(manager->current)) manager->exitcurrent();
  }
}

TEST_F(Menus, LevelMenuButtonsEnterTheirLevelAndBackReturnsToTheMainMenu) {
  for (int i = 1; i <= 6; ++i) {
    manager->current = "loading";
    manager->changestate("level_menu");
    click(levelbutton(i));
    EXPECT_EQ(manager->current, "loading") << i;
    EXPECT_EQ(GSEngine::getinstance().level, i);
    frame();
    EXPECT_EQ(manager->current, "engine") << i;
    manager->exitcurrent();
  }
  manager->current = "loading";
  manager->changestate("level_menu");
  // Emptied after the entry, so that the return by the back button has to add nothing.
  journal.clear();
  click(backbutton);
  EXPECT_EQ(manager->current, "main_menu");
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(levelmenu.levels.size(), 6u) << "the level menu's buttons stay with the pair";
}

// The loading screen enters the pair of menus again while they are entered:
// the new buttons take the place of the old ones.
TEST_F(Menus, EnteringTheMenusAgainReplacesTheirButtons) {
  manager->current = "loading";
  manager->changestate("main_menu");
  // Six, not twelve: the second entry replaces the level menu's buttons as well, though the main
  // menu was the one entered.
  EXPECT_EQ(levelmenu.levels.size(), 6u);
  ASSERT_NE(mainmenu.quit, nullptr);
  click(mainbutton(CHAPTERSELECT));
  EXPECT_EQ(manager->current, "level_menu");
  click(levelbutton(6));
  EXPECT_EQ(GSEngine::getinstance().level, 6) << "the level menu's sixth button is its own";
  manager->exitcurrent();
}

TEST_F(Menus, EveryButtonClickSaysSo) {
  CSoundManager& sound = CSoundManager::getinstance();
  sound.load();
  const HCHANNEL clicksound = sound.effects.at("click").second;
  struct Case {
    const char* menu;
    Rect button;
  };
  const Case cases[] = {{"main_menu", mainbutton(NEWGAME)},  {"main_menu", mainbutton(CONTINUE)},
                        {"main_menu", mainbutton(CHAPTERSELECT)}, {"level_menu", levelbutton(2)},
                        {"level_menu", backbutton}};
  for (const Case& c : cases) {
    manager->current = "loading";
    manager->changestate(c.menu);
    // Recording starts after the menu is entered, so that only the calls made during the click are
    // looked at.
    testing_recordaudio(true);
    click(c.button);
    std::vector<TAudioCall> calls = testing_audiocalls();
    testing_recordaudio(false);
    bool played = std::any_of(calls.begin(), calls.end(), [&](const TAudioCall& call) {
      return call.function == "BASS_ChannelPlay" && call.handle == clicksound;
    });
    EXPECT_TRUE(played) << c.menu << " " << c.button.y0;
    if (manager->states.count(manager->current)) manager->exitcurrent();
  }
  sound.shutdown();
}

TEST_F(Menus, LoadingScreenSwitchesByTheLevelIndex) {
  const std::pair<int, const char*> cases[] = {{-1, "main_menu"}, {0, "intro"}, {1, "engine"}, {2, "engine"},
                                               {3, "engine"},     {4, "engine"}, {5, "engine"}, {6, "engine"},
                                               {7, "ending"},     {8, "ending"}};
  for (auto [level, next] : cases) {
    manager->current = "";
    GSEngine::getinstance().level = level;
    manager->changestate("loading");
    // Entering does not switch by itself; the first update does.
    frame();
    EXPECT_EQ(manager->current, next) << level;
    if (manager->states.count(manager->current)) manager->exitcurrent();
  }
  EXPECT_EQ(GSLoading::captionname(3), "loading_3");
}

TEST_F(Menus, ContinueWithSaveLevelFourShowsItsCaptionOverTheChapterImage) {
  userecordingdevice();
  gameparams.savelevel = 4;
  // The menus' own textures first, then the loading screen's in the order it asks.
  log.clear();
  click(mainbutton(CONTINUE));
  ASSERT_EQ(manager->current, "loading");
  std::vector<std::string> made = log.texts({"CreateTexture"});
  // The order matters below: the textures are told apart only by their place in this list, where 0
  // is the plain loading image.
  ASSERT_EQ(made.size(), 4u) << "loading, keyboard chapter, pad chapter, caption";
  const std::string keyboard = word(made[1], 1), pad = word(made[2], 1), caption = word(made[3], 1);
  EXPECT_EQ(word(made[3], 2), "768x192") << "the caption image of level 4";

  struct Draw {
    std::string texture;
    bool blended;
    float x0, y0, x1, y1;
  };
  // What one render draws: the texture bound and the blend state at each draw.
  auto draws = [&] {
    log.clear();
    loading.render();
    std::vector<Draw> out;
    // The device keeps its texture and blend state between calls, so the latest of each applies to
    // a draw.
    std::string bound;
    bool blend = false;
    for (const RecordedCall& call : log.calls) {
      if (call.name() == "SetTexture") bound = word(call.text, 2);
      if (call.text.rfind("SetRenderState ALPHABLENDENABLE", 0) == 0) blend = word(call.text, 2) == "TRUE";
      if (call.name() == "DrawPrimitiveUP") {
        // Four corners of five floats, x and y first in each: v[5] and v[6] are the top left
        // corner, v[0] is the right edge and v[11] the bottom edge.
        float v[20];
        std::memcpy(v, call.vertices.data(), sizeof v);
        // Corners in strip order: top right, top left, bottom right, bottom left.
        out.push_back({bound, blend, v[5], v[6], v[0], v[11]});
      }
    }
    EXPECT_EQ(log.count("Present"), 1u);
    return out;
  };
  // Direct3D 9 puts pixel centres on whole coordinates, so a quad is shifted by half a pixel to
  // line its texels up with them.
  const float hx = 0.5f / 1024, hy = 0.5f / 768;
  std::vector<Draw> keyboardframe = draws();
  ASSERT_EQ(keyboardframe.size(), 2u);
  EXPECT_EQ(keyboardframe[0].texture, keyboard);
  EXPECT_FALSE(keyboardframe[0].blended);
  EXPECT_FLOAT_EQ(keyboardframe[0].x0, -hx);
  EXPECT_FLOAT_EQ(keyboardframe[0].y1, 1 - hy);
  EXPECT_EQ(keyboardframe[1].texture, caption);
  EXPECT_TRUE(keyboardframe[1].blended);
  // The caption is 0.75 of the screen wide, 768 of 1024 pixels, so it is drawn at its texture's
  // own width.
  EXPECT_FLOAT_EQ(keyboardframe[1].x0, 0.21614583f - hx);
  EXPECT_FLOAT_EQ(keyboardframe[1].y0, 0.11111111f - hy);
  EXPECT_FLOAT_EQ(keyboardframe[1].x1, 0.9661458f - hx);
  EXPECT_FLOAT_EQ(keyboardframe[1].y1, 0.34814814f - hy);

  XINPUT_STATE connected{};
  // The class name is needed because the local string pad hides the method. A zeroed state, with
  // nothing held, still counts as a connected pad.
  ScreenTest::pad(&connected);
  manager->input->poll();
  std::vector<Draw> padframe = draws();
  ASSERT_EQ(padframe.size(), 2u);
  EXPECT_EQ(padframe[0].texture, pad) << "with a pad, the pad's chapter image";
  EXPECT_EQ(padframe[1].texture, caption);
}

TEST_F(Menus, TheLoadingScreenBeforeTheMenusShowsOnlyThePlainImage) {
  userecordingdevice();
  for (int level : {-1, 0, 7}) {
    manager->current = "";
    GSEngine::getinstance().level = level;
    log.clear();
    manager->changestate("loading");
    const std::string plain = word(log.texts({"CreateTexture"}).at(0), 1);
    log.clear();
    loading.render();
    EXPECT_EQ(log.count("DrawPrimitiveUP"), 1u) << level;
    EXPECT_EQ(word(log.last("SetTexture")->text, 2), plain) << level;
    manager->exitcurrent();
  }
}

TEST_F(Menus, QuitReleasesTheDeviceAndEndsTheProcessWithMinusOne) {
  // The block runs in a child process. The click on quit must not return: if it did, the block
  // would run to its end and the test would fail. The exit handler reports on the device as the
  // process ends, and the exit code -1 is seen as 255 because only its low eight bits are kept.
  EXPECT_EXIT(
      {
        userecordingdevice();
        std::atexit([] { std::fputs(getdevice() ? "device still held\n" : "device released\n", stderr); });
        click(mainbutton(QUIT));
        std::fputs("the game went on\n", stderr);
      },
      testing::ExitedWithCode(255), "device released");
}
