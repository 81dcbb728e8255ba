// The screens as a player goes through them, in the real program under a
// display: keys held over several frames and mouse clicks sent to the window,
// and screenshots compared with the images each screen is meant to show.
// The screenshots stay in build/e2e_screens/ to be looked at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/gamerun.h"
#include "tests/support/pictures.h"

namespace {

namespace fs = std::filesystem;

// The window of the sample data set's configuration.
constexpr int W = 1024, H = 768;

// The screens' rectangles, in fractions of the screen.
const Region whole{0, 0, 1, 1};
const Region abovecaptions{0, 0, 1, 0.75f};
const Region captionband{0, 0.7592593f, 1, 0.9962963f};
const Region loadingcaption{0.21614583f, 0.11111111f, 0.9661458f, 0.34814814f};
const Region leveltitle{0.1614583f, 0.0416667f, 0.6953125f, 0.2824074f};
const Region levelback{0.7864583f, 0.8703704f, 0.9197916f, 0.9888889f};

Region mainbutton(int row) {
  const float y[] = {0.6296296f, 0.6990741f, 0.7685185f, 0.837963f};
  return {0.3515625f, y[row], 0.3515625f + 0.2666667f, y[row] + 0.1185185f};
}
Region levelbutton(int i) {
  float y = 0.2407407f + static_cast<float>(i - 1) * 0.0925926f;
  return {0.2734375f, y, 0.2734375f + 0.5333334f, y + 0.1185185f};
}
// The middle of a region in window pixels, where a click lands.
std::string middle(Region r) {
  return std::to_string(static_cast<int>((r.x0 + r.x1) / 2 * W)) + " " +
         std::to_string(static_cast<int>((r.y0 + r.y1) / 2 * H));
}
// The 50-pixel cursor drawn from the point the pointer was sent to.
Region cursorat(Region r) {
  float x = static_cast<int>((r.x0 + r.x1) / 2 * W) / static_cast<float>(W);
  float y = static_cast<int>((r.y0 + r.y1) / 2 * H) / static_cast<float>(H);
  return {x - 2.0f / W, y - 2.0f / H, x + 52.0f / W, y + 52.0f / H};
}

class ScreensRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    folder = fs::path(MOSSVALE_BINARY_DIR) / "e2e_screens" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder);
    fs::create_directories(folder);
  }

  std::string shot(const std::string& name) const { return (folder / (name + ".tga")).string(); }

  const Picture& screenshot(const std::string& name) {
    Picture& p = pictures["shot " + name];
    std::string error;
    if (p.bgra.empty()) EXPECT_TRUE(loadpicture(shot(name), &p, &error)) << name << ": " << error;
    return p;
  }
  const Picture& texture(const std::string& file) {
    Picture& p = pictures[file];
    std::string error;
    if (p.bgra.empty())
      EXPECT_TRUE(loadpicture(std::string(MOSSVALE_BINARY_DIR) + "/data/textures/" + file, &p, &error)) << error;
    return p;
  }
  // The main menu as it looks with one button hovered and the cursor over it.
  std::vector<Layer> mainmenu(int hovered) {
    const char* names[] = {"newgame", "continue", "chapter_select", "quit"};
    std::vector<Layer> layers = {{&texture("main_menu.dds"), whole, false}};
    for (int row = 0; row < 4; ++row)
      layers.push_back({&texture(std::string("main_button_") + names[row] + (row == hovered ? "_h" : "_n") + ".dds"),
                        mainbutton(row), true});
    return layers;
  }

  fs::path folder;
  std::map<std::string, Picture> pictures;
};

// How close a screenshot must come to what the screen draws: the filtering of
// stretched images differs a little from the test's own sampling.
constexpr double nearly = 4.0;

}  // namespace

TEST_F(ScreensRun, StartShowToNewGameThroughTheIntroToLevelOneBackToTheMenuAndQuit) {
  std::ostringstream play;
  play << "+4000 screenshot " << shot("1_start") << "\n"
       // Return held over several frames skips the start show.
       << "+100 key 13 down\n+300 key 13 up\n"
       << "+1500 mouse " << middle(mainbutton(0)) << "\n"
       << "+500 screenshot " << shot("2_menu") << "\n"
       << "+100 button left down\n+200 button left up\n"
       // The loading screen shows for the one frame after the click.
       << "+0 screenshot " << shot("3_loading") << "\n"
       << "+4000 screenshot " << shot("4_intro") << "\n"
       << "+100 key 13 down\n+0 key 13 up\n"
       << "+0 screenshot " << shot("5_loading_level1") << "\n"
       << "+3000 screenshot " << shot("6_level1") << "\n"
       << "+100 key 27 down\n+300 key 27 up\n"
       << "+500 key 13 down\n+300 key 13 up\n"
       << "+2000 mouse " << middle(mainbutton(3)) << "\n"
       << "+500 screenshot " << shot("7_menu_again") << "\n"
       << "+100 button left down\n+200 button left up\n"
       // Only reached if the click on quit did not end the game.
       << "+5000 close\n";
  GameResult run = rungame(play.str());
  EXPECT_EQ(run.status, 255) << "quit ends the process with -1\n" << run.output;

  const Picture& start = screenshot("1_start");
  EXPECT_LT(picturedifference(start, abovecaptions, {{&texture("gamestart_slide0.tga"), whole, true}}), nearly);
  EXPECT_LT(picturedifference(start, captionband,
                              {{&texture("gamestart_slide0.tga"), whole, true},
                               {&texture("gamestart_slide0_text0.tga"), captionband, true}}),
            nearly);

  const Picture& menu = screenshot("2_menu");
  const Region cursor = cursorat(mainbutton(0));
  EXPECT_LT(picturedifference(menu, whole, mainmenu(0), cursor), nearly) << "new game hovered";
  EXPECT_GT(picturedifference(menu, mainbutton(0), mainmenu(-1), cursor), 4 * nearly) << "the hover image shows";

  EXPECT_LT(picturedifference(screenshot("3_loading"), whole, {{&texture("loading.dds"), whole, false}}), nearly);

  const Picture& intro = screenshot("4_intro");
  EXPECT_LT(picturedifference(intro, abovecaptions, {{&texture("intro_slide0.tga"), whole, true}}), nearly);
  EXPECT_LT(picturedifference(intro, captionband,
                              {{&texture("intro_slide0.tga"), whole, true},
                               {&texture("intro_slide0_text0.tga"), captionband, true}}),
            nearly);

  const std::vector<Layer> chapterone = {{&texture("loading_chapter_keyboard.dds"), whole, false},
                                         {&texture("loading_1.dds"), loadingcaption, true}};
  EXPECT_LT(picturedifference(screenshot("5_loading_level1"), whole, chapterone), nearly);
  EXPECT_GT(picturedifference(screenshot("6_level1"), whole, chapterone), 4 * nearly) << "the level has been entered";

  EXPECT_LT(picturedifference(screenshot("7_menu_again"), whole, mainmenu(3), cursorat(mainbutton(3))), nearly)
      << "the pause screen's accept leads back to the main menu";
}

TEST_F(ScreensRun, ChapterSelectShowsTheLevelMenuAndEntersTheChosenLevel) {
  std::ostringstream play;
  play << "+1500 key 13 down\n+300 key 13 up\n"
       << "+1000 mouse " << middle(mainbutton(2)) << "\n"
       << "+300 button left down\n+200 button left up\n"
       << "+500 mouse " << middle(levelbutton(4)) << "\n"
       << "+500 screenshot " << shot("1_level_menu") << "\n"
       << "+100 button left down\n+200 button left up\n"
       << "+0 screenshot " << shot("2_loading_level4") << "\n"
       << "+2000 key 27 down\n+300 key 27 up\n"
       << "+500 key 13 down\n+300 key 13 up\n"
       << "+2000 close\n";
  GameResult run = rungame(play.str());
  EXPECT_EQ(run.status, 0) << "closing the window ends the game normally\n" << run.output;

  std::vector<Layer> levelmenu = {{&texture("level_menu.dds"), whole, false},
                                  {&texture("chapter.dds"), leveltitle, true}};
  for (int i = 1; i <= 6; ++i)
    levelmenu.push_back({&texture("level_button" + std::to_string(i) + (i == 4 ? "_h" : "_n") + ".dds"),
                         levelbutton(i), true});
  levelmenu.push_back({&texture("level_button_back_n.dds"), levelback, true});
  EXPECT_LT(picturedifference(screenshot("1_level_menu"), whole, levelmenu, cursorat(levelbutton(4))), nearly);

  EXPECT_LT(picturedifference(screenshot("2_loading_level4"), whole,
                              {{&texture("loading_chapter_keyboard.dds"), whole, false},
                               {&texture("loading_4.dds"), loadingcaption, true}}),
            nearly);
}
