/*
 * Checks how lights are read from and written to a level's lights.xml, how lights from the scene
 * join them, and how they animate from frame to frame. The file tests write XML into a folder of
 * their own, load it through the light manager and compare the lights, or the bytes that a save
 * leaves behind. The animation tests build lights in memory and step them with advance() under a
 * clock they set by hand. The light manager, mesh manager, engine and world are singletons, so the
 * tests clear the lights and meshes they use.
 */
#include <gtest/gtest.h>

#include "tests/support/temporaryfiles.h"

#include "tests/support/testlevel.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/crand.h"
#include "app/gsengine.h"
#include "platform/testing/clock.h"
#include "render/lightmanager.h"
#include "render/meshmanager.h"
#include "world/gameworld.h"
#include "tests/support/vectorexpect.h"

namespace fs = std::filesystem;

namespace {

constexpr float eps = 1e-4f;

// One frame of the given length: the world's frame time, by which the lights
// ease, is the frame's.
void advance(TLight& light, float dt, float g) {
  CGameWorld::getinstance().frametime = dt;
  light.update(dt, g);
}
void advance(TLightManager& manager, float dt) {
  CGameWorld::getinstance().frametime = dt;
  manager.update(dt);
}

// A level of its own below the tests' data folder, with a lights file.
struct LightsFixture : ::testing::Test {
  int level = levelfortest();
  fs::path folder = fs::path("data") / ("level" + std::to_string(level));
  TLightManager& manager = TLightManager::getinstance();

  void SetUp() override {
    // Clears what an interrupted run may have left, so that a test without a lights file really
    // has none.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Engine and manager both hold a level number; they have to agree for the test to stay in its
    // own folder.
    GSEngine::getinstance().level = level;
    manager.level = level;
    manager.clear();
    CMeshManager::getinstance().releaseall();
  }
  void TearDown() override {
    // Lights go before meshes, because a light can hold a pointer to a mesh that the mesh manager
    // releases.
    manager.clear();
    CMeshManager::getinstance().releaseall();
    fs::remove_all(folder);
    testing_setclock(nullptr);
  }
  // Binary mode keeps line ends as given. The temporary stream closes at the end of the statement,
  // so a load that follows sees the whole text.
  void writelights(const std::string& text) { std::ofstream(folder / "lights.xml", std::ios::binary) << text; }
  // Also binary, so that the "\r\n" of a saved file can be compared byte for byte.
  std::string readlights() {
    std::ifstream in(folder / "lights.xml", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(LightsFixture, AttributesAndTheirDefaultsAreRead) {
  writelights(
      "<lights>\n"
      "<light name=\"torch\" num_of_colors=\"2\" min_radius=\"4\" max_radius=\"6.5\" color1=\"1 0.5 0\""
      " color2=\"0 0 1\" speed1to2=\"0.25\" vibration_factor=\"0.1\" vibration_time=\"0.2\""
      " size_sinus_amplitude=\"0.3\" size_sinus_speed=\"2\" sinus_phase=\"1.5\""
      " move_sinus_amplitude=\"0 1 0\" move_sinus_speed=\"0 3 0\" position=\"9 9 9\" />\n"
      "<light />\n"
      "<other name=\"x\" />\n"
      "</lights>");
  manager.load();
  // The <other> element is passed over, and the empty <light /> still counts as a light.
  ASSERT_EQ(manager.lights.size(), 2u);
  const TLight& bare = manager.lights[0];  // "<unnamed>" sorts before "torch"
  EXPECT_EQ(bare.name, "<unnamed>");
  EXPECT_EQ(bare.numcolors, 1u);
  // Defaults for attributes absent from a file differ from those of a fresh TLight: radii 10 and
  // 11 here against 3 and 5, black against white, and a vibration factor of 0.5 against 0.
  EXPECT_FLOAT_EQ(bare.minradius, 10);
  EXPECT_FLOAT_EQ(bare.currentmaxradius, 11);
  EXPECT_VEC_NEAR(bare.colors[3], 0, 0, 0);
  EXPECT_VEC_NEAR(bare.color, 0, 0, 0);
  EXPECT_FLOAT_EQ(bare.speeds[2], 1);
  EXPECT_FLOAT_EQ(bare.vibrationfactor, 0.5f);
  EXPECT_FLOAT_EQ(bare.vibrationtime, 0.3f);
  const TLight& torch = manager.lights[1];
  EXPECT_EQ(torch.numcolors, 2u);
  EXPECT_FLOAT_EQ(torch.minradius, 4);
  EXPECT_FLOAT_EQ(torch.maxradius, 6.5f);
  // The current colour starts out as color1, before any update has run.
  EXPECT_VEC_NEAR(torch.color, 1, 0.5f, 0);
  EXPECT_VEC_NEAR(torch.colors[1], 0, 0, 1);
  EXPECT_FLOAT_EQ(torch.speeds[0], 0.25f);
  EXPECT_FLOAT_EQ(torch.sinphase, 1.5f);
  EXPECT_VEC_NEAR(torch.movesinspeed, 0, 3, 0);
  EXPECT_VEC_NEAR(torch.baseposition, 0, 0, 0);  // "position" is written, never read
  EXPECT_FLOAT_EQ(manager.globalfactor, 1);
}

TEST_F(LightsFixture, LightsAreSortedByNameKeepingFileOrderAmongEqualNames) {
  writelights(
      "<lights><light name=\"b\" min_radius=\"1\"/><light name=\"a\"/>"
      "<light name=\"b\" min_radius=\"2\"/><light name=\"B\"/></lights>");
  manager.load();
  std::vector<std::string> names;
  for (const TLight& l : manager.lights) names.push_back(l.name);
  // Names are ordered by character code, so the capital "B" comes before "a".
  EXPECT_EQ(names, (std::vector<std::string>{"B", "a", "b", "b"}));
  // The two lights named "b" differ only in radius, which shows that the sort kept their file
  // order.
  EXPECT_FLOAT_EQ(manager.lights[2].minradius, 1);
  EXPECT_FLOAT_EQ(manager.lights[3].minradius, 2);
}

TEST_F(LightsFixture, AColourCountOutsideOneToFourIsClamped) {
  writelights(
      "<lights><light name=\"a\" num_of_colors=\"9\"/><light name=\"b\" num_of_colors=\"0\"/>"
      "<light name=\"c\" num_of_colors=\"-3\"/></lights>");
  manager.load();
  EXPECT_EQ(manager.lights[0].numcolors, 4u);
  EXPECT_EQ(manager.lights[1].numcolors, 1u);
  // -3 must be clamped while still signed: turned into an unsigned count first, it would be huge
  // and end up as 4.
  EXPECT_EQ(manager.lights[2].numcolors, 1u);
  // Fifty seconds of cycling, to see that the colour index stays within the four array slots.
  for (int frame = 0; frame < 100; ++frame) advance(manager, 0.5f);
  EXPECT_LT(manager.lights[0].colorindex, 4u);
}

TEST_F(LightsFixture, TheFileIsWrittenInItsFormatAndReadsBackTheSame) {
  TLight l;
  // Holds each kind of character that needs escaping in an attribute, and the single byte 0xe9,
  // which is written as &#233;.
  l.name = "<unnamed> & \"q\" caf\xe9";
  l.baseposition = D3DXVECTOR3(1.5f, -2, 3);
  l.numcolors = 3;
  l.colors[1] = D3DXVECTOR3(0.1f, 0.2f, 0.3f);
  l.speeds[2] = 0.125f;
  l.minradius = 2;
  l.maxradius = 7;
  l.movesinamplitude = D3DXVECTOR3(0, 0.5f, 0);
  manager.lights = {l};
  ASSERT_TRUE(manager.save());
  const std::string text = readlights();
  // Pins the exact format: attribute order, tabs, "\r\n" between lines and none after the last
  // tag. All four colours and speeds are written although the light uses three colours.
  EXPECT_EQ(text,
            "<lights>\r\n"
            "\t<light name=\"&lt;unnamed&gt; &amp; &quot;q&quot; caf&#233;\" position=\"1.5 -2 3\" "
            "num_of_colors=\"3\" color1=\"1 1 1\" color2=\"0.1 0.2 0.3\" color3=\"1 1 1\" color4=\"1 1 1\" "
            "speed1to2=\"0\" speed2to3=\"0\" speed3to4=\"0.125\" speed4to1=\"0\" min_radius=\"2\" "
            "max_radius=\"7\" vibration_factor=\"0\" vibration_time=\"0.3\" size_sinus_speed=\"0\" "
            "size_sinus_amplitude=\"0\" sinus_phase=\"0\" move_sinus_amplitude=\"0 0.5 0\" "
            "move_sinus_speed=\"0 0 0\" />\r\n"
            "</lights>");
  // A save must not leave a temporary file beside the finished one.
  EXPECT_FALSE(holdstemporaryfile(folder));

  manager.load();
  // Loading replaces the list; adding to it would give two lights here.
  ASSERT_EQ(manager.lights.size(), 1u) << manager.error;
  const TLight& back = manager.lights[0];
  EXPECT_EQ(back.name, l.name);
  EXPECT_EQ(back.numcolors, 3u);
  EXPECT_VEC_NEAR(back.colors[1], 0.1f, 0.2f, 0.3f);
  EXPECT_FLOAT_EQ(back.speeds[2], 0.125f);
  EXPECT_FLOAT_EQ(back.minradius, 2);
  // The 0 was written out explicitly, so it comes back as 0 and not as the 0.5 given for an absent
  // attribute.
  EXPECT_FLOAT_EQ(back.vibrationfactor, 0);
  EXPECT_VEC_NEAR(back.movesinamplitude, 0, 0.5f, 0);
}

TEST_F(LightsFixture, SceneLightsMergeByNameAndNewOnesAreAppendedAndWritten) {
  writelights("<lights><light name=\"lamp\" min_radius=\"1\" max_radius=\"2\"/><light name=\"old\"/></lights>");
  manager.load();
  CMeshManager& meshes = CMeshManager::getinstance();
  TLight lamp;
  lamp.name = "lamp";
  lamp.position = lamp.baseposition = D3DXVECTOR3(4, 5, 6);
  lamp.volumemesh = meshes.getlevelmesh("lamp", D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT);
  manager.addSceneLight(lamp);
  TLight fresh;
  fresh.name = "fresh";
  fresh.position = fresh.baseposition = D3DXVECTOR3(-1, 0, 1);
  fresh.volumemesh = meshes.getlevelmesh("fresh", D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT);
  manager.addSceneLight(fresh);

  ASSERT_EQ(manager.lights.size(), 3u);
  TLight* merged = manager.findlight("lamp");
  ASSERT_NE(merged, nullptr);
  // The scene light matched an entry of the file by name, so it supplied the position and no
  // second "lamp" was added.
  EXPECT_TRUE(merged->merged);
  EXPECT_VEC_NEAR(merged->baseposition, 4, 5, 6);
  EXPECT_FLOAT_EQ(merged->minradius, 1);  // its animation stays the file's
  // Every light that was stored when "fresh" came takes fresh's volume mesh.
  EXPECT_EQ(manager.findlight("old")->volumemesh, fresh.volumemesh);
  EXPECT_EQ(merged->volumemesh, fresh.volumemesh);
  const TLight* appended = manager.findlight("fresh");
  EXPECT_FALSE(appended->merged);
  EXPECT_VEC_NEAR(appended->colors[0], 1, 1, 1);
  // A light known from the scene alone keeps the radii of a fresh TLight.
  EXPECT_FLOAT_EQ(appended->minradius, 3);
  EXPECT_FLOAT_EQ(appended->maxradius, 5);
  EXPECT_EQ(manager.findlight("none"), nullptr);

  ASSERT_TRUE(manager.save());
  manager.load();
  ASSERT_NE(manager.findlight("fresh"), nullptr);
  // The position was saved but is not read, so after a load it stays at the origin until the scene
  // supplies it again.
  EXPECT_VEC_NEAR(manager.findlight("fresh")->baseposition, 0, 0, 0);
  // This 5 comes from the saved file; an absent attribute would have given 11.
  EXPECT_FLOAT_EQ(manager.findlight("fresh")->maxradius, 5);
}

// A controller keeps the light that findlight gave it for the whole level,
// while the scene goes on appending its own lights.
TEST_F(LightsFixture, AFoundLightKeepsItsAddressWhileTheSceneAppendsLights) {
  writelights("<lights><light name=\"lamp\" min_radius=\"1\" max_radius=\"2\"/></lights>");
  manager.load();
  TLight* held = manager.findlight("lamp");
  ASSERT_NE(held, nullptr);
  // Enough additions to make a plain growing array move its elements, which would leave the held
  // pointer dangling.
  for (int i = 0; i < 64; ++i) {
    TLight scene;
    scene.name = "scene" + std::to_string(i);
    manager.addSceneLight(scene);
  }
  ASSERT_EQ(manager.lights.size(), 65u);
  EXPECT_EQ(manager.findlight("lamp"), held);
  EXPECT_EQ(held->name, "lamp");
  EXPECT_FLOAT_EQ(held->maxradius, 2);
}

// A value that is no number is reported with the file, the light and the
// attribute, and the file is never written back over; nor is a file that does
// not parse. Numbers with spaces around them and an empty vector are fine.
TEST_F(LightsFixture, ADamagedFileIsReportedAndNeverWrittenBack) {
  const struct {
    const char* attributes;
    const char* report;  // empty: the file reads cleanly and is written
  } cases[] = {
      {"min_radius=\"seven\"", "light \"torch\", attribute min_radius: \"seven\" is not a number"},
      {"color1=\"1 x 0\"", "attribute color1: \"1 x 0\""},
      {"speed1to2=\"1 2\"", "attribute speed1to2: \"1 2\""},
      {"num_of_colors=\"2a\"", "attribute num_of_colors: \"2a\""},
      {"max_radius=\"\"", "attribute max_radius: \"\""},
      {"min_radius=\" 1.5 \" max_radius=\"1e1\" color2=\"\" color3=\"-1 .5 2\"", ""},
  };
  for (const auto& c : cases) {
    const std::string text = std::string("<lights><light name=\"torch\" ") + c.attributes + "/></lights>";
    writelights(text);
    ::testing::internal::CaptureStderr();
    // Load and save both run inside the capture, so the report holds the messages of either.
    manager.load();
    const bool saved = manager.save();
    const std::string report = ::testing::internal::GetCapturedStderr();
    // A bad value does not cost the light itself: it is still in the list.
    ASSERT_EQ(manager.lights.size(), 1u) << c.attributes;
    if (!*c.report) {
      EXPECT_TRUE(saved) << report;
      // The spaces around " 1.5 " are ignored.
      EXPECT_FLOAT_EQ(manager.lights[0].minradius, 1.5f);
      continue;
    }
    EXPECT_NE(report.find("Lights file " + manager.filepath() + ": " ), std::string::npos) << report;
    EXPECT_NE(report.find(c.report), std::string::npos) << report;
    // A refused save is signalled by the return value, and the next check shows that the file kept
    // its bytes.
    EXPECT_FALSE(saved) << c.attributes;
    EXPECT_EQ(readlights(), text) << c.attributes;
  }
  // Cut in half: the lights read so far are not written over the whole file.
  const std::string whole = "<lights><light name=\"a\" min_radius=\"3\"/><light name=\"b\"/></lights>";
  // The text is 66 characters long, so the cut at 33 falls inside the first light's min_radius
  // attribute name.
  writelights(whole.substr(0, whole.size() / 2));
  ::testing::internal::CaptureStderr();
  manager.load();
  EXPECT_FALSE(manager.save());
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(readlights(), whole.substr(0, whole.size() / 2));
  // Cleared for the next level, a new file may be written again.
  manager.clear();
  manager.lights.push_back(TLight());
  // The refusal to save belongs to the damaged load, and clear() lifts it.
  EXPECT_TRUE(manager.save());
}

TEST_F(LightsFixture, AMissingFileGivesNoLightsAndAMissingFolderFailsTheSaveWithAReport) {
  manager.load();
  // A level without a lights file is a normal case and gives an empty list.
  EXPECT_TRUE(manager.lights.empty());
  // With the folder gone, the save has nowhere to create its file.
  fs::remove_all(folder);
  manager.lights.push_back(TLight());
  EXPECT_FALSE(manager.save());
}

// The clock is injected, so that the flicker's kicks come exactly when due.
struct LightAnimation : ::testing::Test {
  int64_t ticks = 0;
  // The clock refers to this fixture, so TearDown must remove it before the fixture is destroyed.
  void SetUp() override { testing_setclock([this] { return ticks; }); }
  void TearDown() override { testing_setclock(nullptr); }
  // The clock counts in units of 100 nanoseconds, 10000 to the millisecond: at(300) sets 3000000
  // ticks.
  void at(uint32_t ms) { ticks = static_cast<int64_t>(ms) * 10000; }
};

TEST_F(LightAnimation, TheDefaultRadiiClampTheMinimumOnTheFirstUpdate) {
  TLight l;
  l.minradius = 10;
  l.maxradius = 11;
  l.vibrationfactor = 0;
  advance(l, 0.016f, 1);
  // The minimum is held to 0.89 of the maximum, 11 x 0.89 = 9.79, and the lowered value is stored
  // in minradius itself.
  EXPECT_NEAR(l.minradius, 9.79f, 1e-5);
  EXPECT_NEAR(l.currentminradius, 9.79f, 1e-5);
  EXPECT_FLOAT_EQ(l.currentmaxradius, 11);
}

TEST_F(LightAnimation, OneColourStaysAndSeveralCycleAtTheirSpeeds) {
  TLight single;
  single.colors[0] = D3DXVECTOR3(0.2f, 0.4f, 0.6f);
  single.colors[1] = D3DXVECTOR3(0, 0, 0);
  // A high speed and a different second colour, so that any cycling with a colour count of 1 would
  // show.
  single.speeds[0] = 100;
  single.intensity = 0.5f;
  advance(single, 1, 2);
  EXPECT_VEC_NEAR(single.color, 0.2f, 0.4f, 0.6f);
  // The shader colour is scaled by intensity and global factor, here 0.5 x 2 = 1, so it equals the
  // plain colour.
  EXPECT_VEC_NEAR(single.shadercolor, 0.2f, 0.4f, 0.6f);

  TLight cycle;
  cycle.numcolors = 2;
  // The current colour is set as well, because the easing starts from it.
  cycle.colors[0] = cycle.color = D3DXVECTOR3(1, 1, 1);
  cycle.colors[1] = D3DXVECTOR3(0, 0, 0);
  cycle.speeds[0] = 0.5f;  // 1 to 2: half a unit per second
  cycle.speeds[1] = 2.0f;  // 2 to 1
  advance(cycle, 1, 1);
  // One second at 0.5 per second brings 1 down to 0.5. The next second reaches 0, and only then
  // does the index move on.
  EXPECT_VEC_NEAR(cycle.color, 0.5f, 0.5f, 0.5f);
  EXPECT_EQ(cycle.colorindex, 0u);
  advance(cycle, 1, 1);
  EXPECT_VEC_NEAR(cycle.color, 0, 0, 0);
  EXPECT_EQ(cycle.colorindex, 1u);
  advance(cycle, 0.25f, 1);
  // Now the second speed applies: 2 x 0.25 = 0.5, back up towards white.
  EXPECT_VEC_NEAR(cycle.color, 0.5f, 0.5f, 0.5f);
}

TEST_F(LightAnimation, AKickComesOnceEveryVibrationTimeAndLastsOneFrame) {
  TLight l;
  l.vibrationfactor = 2;
  l.vibrationtime = 0.3f;
  at(100);
  advance(l, 0.01f, 1);
  // Only 100 of the 300 ms have passed since time 0, so the radius is the plain default of 5.
  EXPECT_FLOAT_EQ(l.currentmaxradius, 5);
  csrand(1234);
  float r = static_cast<float>(crand()) / 32767;
  // Seeded again after r was drawn, so that the update draws the same number and the kick can be
  // predicted.
  csrand(1234);
  at(300);
  advance(l, 0.01f, 1);
  // The random number is centred on 0 and scaled by the factor: with a factor of 2 the kick lies
  // between -1 and 1.
  EXPECT_NEAR(l.currentmaxradius, 5 + (r - 0.5f) * 2, 1e-5);
  EXPECT_EQ(l.lastkicktime, 300u);
  // 299 ms after the last kick, one short of the next; the radius is back at 5, so the kick was
  // not kept.
  at(599);
  advance(l, 0.01f, 1);
  EXPECT_FLOAT_EQ(l.currentmaxradius, 5);
}

TEST_F(LightAnimation, TheRadiusPulsesAndThePositionSwaysWithElapsedTime) {
  TLight l;
  l.sizesinamplitude = 0.5f;
  l.sizesinspeed = 1;
  l.sinphase = 0;
  l.baseposition = D3DXVECTOR3(1, 2, 3);
  l.movesinspeed = D3DXVECTOR3(0, 2, 0);
  l.movesinamplitude = D3DXVECTOR3(0, 0.25f, 0);
  advance(l, 0.5f, 1);
  // The sine is raised by 1 before scaling by the amplitude, so the pulse only adds to the radii:
  // (0.479 + 1) x 0.5 = 0.74 gives 5.74 and 3.74.
  float pulse = (std::sin(0.5f) + 1) * 0.5f;
  EXPECT_NEAR(l.currentmaxradius, 5 + pulse, 1e-5);
  EXPECT_NEAR(l.currentminradius, 3 + pulse, 1e-5);
  // The sway has no such offset and goes both ways around the base position: sin(2 x 0.5) x 0.25 =
  // 0.21 on y.
  EXPECT_VEC_NEAR(l.position, 1, 2 + std::sin(1.0f) * 0.25f, 3);
}

TEST_F(LightAnimation, ZeroIntensityFadesEveryShaderColourToBlackAtAFixedRate) {
  TLightManager& manager = TLightManager::getinstance();
  manager.clear();
  manager.lights.resize(2);
  manager.globalfactor = 1;
  manager.settargetfactor(0);
  advance(manager, 10);
  // The factor moves by 0.05 per second, so ten seconds take it from 1 to 0.5 and ten more to 0.
  EXPECT_NEAR(manager.globalfactor, 0.5f, 1e-5);
  EXPECT_VEC_NEAR(manager.lights[1].shadercolor, 0.5f, 0.5f, 0.5f);
  advance(manager, 10);
  EXPECT_FLOAT_EQ(manager.globalfactor, 0);
  EXPECT_VEC_NEAR(manager.lights[0].shadercolor, 0, 0, 0);
  // This fixture does not clear the shared manager, so the test does it itself.
  manager.clear();
}

}  // namespace
