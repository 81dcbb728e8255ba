// The screen images of the data set: every image a screen asks for is there,
// the words are drawn where the description puts them, and faulty
// descriptions are reported.
#include "tools/screenimages.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/gsending.h"
#include "app/gsengine.h"
#include "app/gsintro.h"
#include "app/gslevelmenu.h"
#include "app/gsloading.h"
#include "app/gsmainmenu.h"
#include "app/gsstartgame.h"
#include "render/hudmanager.h"
#include "render/texturemanager.h"
#include "tests/support/screentest.h"
#include "tools/imagepainter.h"

namespace {

// The recording device and its log come from ScreenTest; this class only gives the tests a group
// of their own.
class ScreenImages : public ScreenTest {};

}  // namespace

// Every screen is entered in turn, and the textures it leaves in the cache are added up and
// compared with those created on the recording device.
TEST_F(ScreenImages, EveryImageTheScreensAskForIsInTheDataSet) {
  userecordingdevice();
  GSMainMenu mainmenu;
  GSLevelMenu levelmenu;
  GSLoading loading;
  GSStartGame start;
  GSIntro intro;
  GSEnding ending;
  // An image that cannot be found shows up as "not found" on stderr, so the output of all visits
  // is collected and searched once at the end.
  testing::internal::CaptureStderr();
  size_t asked = 0;
  // The cache is counted before exit, while the screen still holds its images. The total is right
  // only if exit empties the cache, as a later screen would otherwise count an earlier one's
  // images again.
  auto visit = [&](GameState& screen, bool render) {
    screen.enter();
    if (render) screen.render();
    asked += CTextureManager::getinstance().size();
    screen.exit();
  };
  visit(mainmenu, true);  // the cursor is asked for as it is drawn
  // Its render would need the game's effect; the cursor is the main menu's.
  visit(levelmenu, false);
  for (int level = 1; level <= 6; ++level) {
    // The loading screen picks its images by the engine's level, so the level must be set before
    // enter.
    GSEngine::getinstance().level = level;
    visit(loading, false);
  }
  visit(start, false);
  visit(intro, false);
  visit(ending, false);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.find("not found"), std::string::npos) << said;
  // Background and four buttons in two states and the cursor; background,
  // title and seven buttons in two states; four for each level;
  // the start show's two slides and three captions, the intro's two and
  // three, the ending's two and two.
  EXPECT_EQ(asked, 10u + 16u + 6 * 4u + 5u + 5u + 4u);
  EXPECT_EQ(log.count("CreateTexture"), asked) << "each a texture of its own file";
}

TEST_F(ScreenImages, EveryImageTheHudAsksForIsInTheDataSet) {
  userecordingdevice();
  testing::internal::CaptureStderr();
  CHudManager::getinstance().load();
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.find("not found"), std::string::npos) << said;
  // Twelve images, and four starting tips and eight to add, each with its pad twin.
  EXPECT_EQ(CTextureManager::getinstance().size(), 12u + 2 * 12u);
  // 12 + 24 makes 36 textures, and as many creations show that no pad twin borrows the image of
  // its partner.
  EXPECT_EQ(log.count("CreateTexture"), 12u + 2 * 12u) << "each a texture of its own file";
  // The HUD manager is a single instance that outlives this test, so what it loaded is released
  // here.
  CHudManager::getinstance().clear();
}

// The two bars share one rectangle: each row of it is opaque in one of them at most,
// the special bar's band above the life bar's.
TEST_F(ScreenImages, TheLifeAndSpecialBarsLieInBandsOfTheirOwn) {
  // Lists, from the top down, the rows whose middle pixel has any alpha at all. Only the column at
  // half the width is looked at. The path is relative, so the test must run from the folder that
  // holds data.
  auto opaquerows = [](const char* name) {
    std::ifstream file(std::string("data/textures/") + name + ".dds", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ImageData image;
    std::string error;
    EXPECT_TRUE(decodedds(bytes, &image, &error)) << name << ": " << error;
    std::vector<int> rows;
    // A failed EXPECT does not leave the lambda, so this guards the access to the first level. The
    // empty list then stops the test at the ASSERTs below.
    if (image.levels.empty()) return rows;
    const ImageLevel& level = image.levels[0];
    for (int y = 0; y < level.height; ++y)
      if (level.bytes[(static_cast<size_t>(y) * level.width + level.width / 2) * 4 + 3] > 0) rows.push_back(y);
    return rows;
  };
  const std::vector<int> special = opaquerows("hud_special"), life = opaquerows("hud_life");
  ASSERT_FALSE(special.empty());
  ASSERT_FALSE(life.empty());
  // The rows are in rising order, so this compares the lowest row of the special bar with the
  // highest of the life bar. If the one ended at row 5 and the other began at row 8, they would
  // share none.
  EXPECT_LT(special.back(), life.front());
}

// The same sign is drawn with and without its word, and the pixels that differ give the word's
// bounds.
TEST_F(ScreenImages, WordsAreDrawnCentredOnTheirRow) {
  databuilder::TScreenImage plain;
  plain.name = "sign";
  plain.format = "tga";
  plain.width = 400;
  plain.height = 200;
  // Equal colours at top and bottom give an even ground on which the text and outline colours
  // stand out.
  plain.top = plain.bottom = 0xff204020;
  databuilder::TScreenImage signed_ = plain;
  signed_.words.push_back({"HELLO", 40, 0.3f, 0xfff0f0a0, 0xff000000, true});
  ImageData without, with;
  std::string error;
  ASSERT_TRUE(databuilder::drawscreenimage(plain, &without, &error)) << error;
  ASSERT_TRUE(databuilder::drawscreenimage(signed_, &with, &error)) << error;

  // The bounds start inside out, so the first changed pixel sets all four. If nothing changes,
  // right stays at -1, which the ASSERT after the loop catches.
  int left = 400, right = -1, top = 200, bottom = -1;
  bool textcolour = false, outlinecolour = false;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 400; ++x) {
      size_t i = (static_cast<size_t>(y) * 400 + x) * 4;
      if (std::equal(&with.levels[0].bytes[i], &with.levels[0].bytes[i] + 4, &without.levels[0].bytes[i])) continue;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
      // The bytes lie in the order blue, green, red, alpha, so the text colour 0xfff0f0a0 is found
      // as a0, f0, f0. One pixel of the exact colour is enough; blended edges do not count.
      const uint8_t* p = &with.levels[0].bytes[i];
      textcolour = textcolour || (p[0] == 0xa0 && p[1] == 0xf0 && p[2] == 0xf0);
      outlinecolour = outlinecolour || (p[0] == 0 && p[1] == 0 && p[2] == 0);
    }
  ASSERT_GE(right, 0) << "the words changed the picture";
  EXPECT_NEAR((left + right) / 2.0, 200, 3);
  // 0.3 of the height of 200 is row 60, and the middle of the changed rows may be up to 4 away
  // from it.
  EXPECT_NEAR((top + bottom) / 2.0, 60, 4) << "capitals centred on 0.3 of the height";
  // 40 * 0.62 + 2 * 3 is 30.8, so a height between 24.8 and 36.8 passes.
  EXPECT_NEAR(bottom - top, 40 * 0.62 + 2 * 3, 6);
  EXPECT_TRUE(textcolour);
  EXPECT_TRUE(outlinecolour);

  // Text too wide for the 400 pixels must be refused with an error, not shrunk or cut off.
  signed_.words[0].text = "far too many words for so small a sign";
  EXPECT_FALSE(databuilder::drawscreenimage(signed_, &with, &error));
  EXPECT_NE(error.find("wider than the image"), std::string::npos) << error;
}

TEST_F(ScreenImages, FaultyDescriptionsAreReported) {
  namespace fs = std::filesystem;
  const fs::path file = fs::temp_directory_path() / ("mossvale_images_" + std::to_string(getpid()) + ".xml");
  // A set of valid attributes shared by the rows, so that each row adds or spoils just the thing
  // it tests. Single quotes are valid XML and need no escaping here.
  const std::string good = "format='dds' width='64' height='64'";
  struct Case {
    std::string xml;
    const char* fault;
  };
  const Case cases[] = {
      {"<images><image " + good + "/></images>", "an image without a name"},
      {"<images><image name='a' " + good + "/><image name='a' " + good + "/></images>", "\"a\" is described twice"},
      {"<images><image name='a' format='png' width='64' height='64'/></images>", "format must be dds or tga"},
      {"<images><image name='a' format='dds' width='0' height='64'/></images>", "width and height"},
      {"<images><image name='a' " + good + " shape='star'/></images>", "unknown shape \"star\""},
      {"<images><image name='a' " + good + " top='red'/></images>", "top must be eight hexadecimal digits"},
      {"<images><image name='a' " + good + " shape='plaque' above='0.5' below='0.45'/></images>", "above and below"},
      {"<images><image name='a' " + good + "><words size='2'>x</words></image></images>", "size must lie"},
      {"<images><image name='a' " + good + "><words></words></image></images>", "empty words"},
      {"<images><words>x</words></images>", "words outside an image"},
      {"<images><picture/></images>", "unknown element <picture>"},
      {"<images><image name='a'", "XML Parser error"},
  };
  for (const Case& c : cases) {
    // The temporary stream closes at once, so the file is complete before it is read; each row
    // replaces the one before.
    std::ofstream(file) << c.xml;
    std::vector<databuilder::TScreenImage> images;
    std::string errors;
    EXPECT_FALSE(databuilder::readscreenimages(file.string(), &images, &errors)) << c.xml;
    EXPECT_NE(errors.find(c.fault), std::string::npos) << c.xml << "\n" << errors;
  }
  // A description built on the same attributes has to pass, which shows that the rejections above
  // do not come from the shared part.
  std::ofstream(file) << "<images><image name='a' " + good + "><words size='12'>Hi</words></image></images>";
  std::vector<databuilder::TScreenImage> images;
  std::string errors;
  EXPECT_TRUE(databuilder::readscreenimages(file.string(), &images, &errors)) << errors;
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].words.at(0).text, "Hi");
  fs::remove(file);
}
