// The real program on a virtual display larger than its configured window:
// in full screen the window covers the desktop and shows the picture
// stretched, and the mouse works where the buttons are drawn; with "autores"
// the window takes the desktop's size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/gamerun.h"
#include "tests/support/pictures.h"

namespace {

namespace fs = std::filesystem;

// The configured window, and the larger desktop of the virtual display.
constexpr int W = 800, H = 600;
constexpr int DW = 1600, DH = 1200;
const char* const desktopscreen = "1600x1200x24";

const Region whole{0, 0, 1, 1};
const Region newgame{0.3515625f, 0.6296296f, 0.3515625f + 0.2666667f, 0.6296296f + 0.1185185f};
// How close a screenshot must come to what the screen draws.
constexpr double nearly = 4.0;

std::string windowfile(bool fullscreen, bool autores) {
  std::ostringstream text;
  text << "<window>\n\t<resolution width=\"" << W << "\" height=\"" << H << "\" />\n\t<fullscreen enabled=\""
       << (fullscreen ? "true" : "false") << "\" />\n\t<autores enabled=\"" << (autores ? "true" : "false")
       << "\" />\n</window>\n";
  return text.str();
}

class DesktopRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    folder = fs::path(MOSSVALE_BINARY_DIR) / "e2e_desktop" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  std::string shot(const std::string& name) const { return (folder / (name + ".tga")).string(); }
  const Picture& picture(const std::string& path) {
    Picture& p = pictures[path];
    std::string error;
    if (p.bgra.empty()) EXPECT_TRUE(loadpicture(path, &p, &error)) << path << ": " << error;
    return p;
  }
  const Picture& texture(const std::string& file) {
    return picture(std::string(MOSSVALE_BINARY_DIR) + "/data/textures/" + file);
  }

  fs::path folder;
  std::map<std::string, Picture> pictures;
};

}  // namespace

TEST_F(DesktopRun, FullScreenWithoutAutoresHoversAndClicksNewGameWhereItIsDrawn) {
  // The middle of the button as the stretched picture shows it on the desktop.
  const int x = static_cast<int>((newgame.x0 + newgame.x1) / 2 * DW);
  const int y = static_cast<int>((newgame.y0 + newgame.y1) / 2 * DH);
  std::ostringstream play;
  play << "+1500 key 13 down\n+300 key 13 up\n+100 describe\n"
       << "+1500 mouse " << x << " " << y << "\n"
       << "+500 screenshot " << shot("1_hovered") << "\n"
       << "+100 button left down\n+200 button left up\n"
       << "+0 screenshot " << shot("2_loading") << "\n"
       << "+2000 close\n";
  GameRunOptions options;
  options.screen = desktopscreen;
  options.windowfile = windowfile(true, false);
  GameResult run = rungame(play.str(), options);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("client " + std::to_string(DW) + "x" + std::to_string(DH)), std::string::npos)
      << "the window covers the desktop\n" << run.output;

  // The back buffer keeps the configured size; the pointer is where the
  // stretched picture shows it (the drawn cursor is left out of the comparison).
  const Picture& hovered = picture(shot("1_hovered"));
  EXPECT_EQ(hovered.width, W);
  EXPECT_EQ(hovered.height, H);
  const float cx = static_cast<float>(x) / DW, cy = static_cast<float>(y) / DH;
  const Region cursor{cx - 2.0f / W, cy - 2.0f / H, cx + 52.0f / W, cy + 52.0f / H};
  const Picture& background = texture("main_menu.dds");
  const std::vector<Layer> lit = {{&background, whole, false}, {&texture("main_button_newgame_h.dds"), newgame, true}};
  const std::vector<Layer> unlit = {{&background, whole, false}, {&texture("main_button_newgame_n.dds"), newgame, true}};
  const double tolit = picturedifference(hovered, newgame, lit, cursor);
  const double tounlit = picturedifference(hovered, newgame, unlit, cursor);
  // The stretched menu images are filtered a little more at this size than the
  // test's own sampling does: the lit button is told apart by being closer.
  EXPECT_LT(tolit, 3 * nearly) << "new game is hovered";
  EXPECT_GT(tounlit, 2 * tolit) << "new game is hovered (" << tolit << " to the lit image, " << tounlit << " to the unlit)";
  EXPECT_LT(picturedifference(picture(shot("2_loading")), whole, {{&texture("loading.dds"), whole, false}}), nearly)
      << "the click on new game leads to the loading screen";
}

TEST_F(DesktopRun, AutoresGivesTheWindowTheDesktopsClientArea) {
  GameRunOptions options;
  options.screen = desktopscreen;
  options.windowfile = windowfile(false, true);
  GameResult run = rungame("+1500 describe\n+500 close\n", options);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("client " + std::to_string(DW) + "x" + std::to_string(DH)), std::string::npos)
      << run.output;
}
