/*
 * Writes small configuration files into a folder of its own, reads them back through
 * GameParamsReader and compares the resulting window, save and combat settings with expected
 * values. The fixture makes the folder empty before each test, and every load uses a new reader,
 * so a setting that no file supplies comes out as its default. Tables of cases overwrite one file
 * again and again to cover missing attributes, odd values and text that breaks off. The last test
 * stands apart: it parses the configuration files in the source tree and asks only that they are
 * well formed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/gameparamsreader.h"

namespace fs = std::filesystem;

namespace {

// A configuration folder of the test's own below the working directory, with
// the files each test writes into it.
class ConfigFolder : public ::testing::Test {
 protected:
  // The folder is named after the running test, so tests do not see each other's files. Removing
  // it first clears what an aborted run may have left, which the missing-files test would
  // otherwise read.
  void SetUp() override {
    dir = fs::path("gameparamsreader_test") /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Opening the stream truncates the file, so each case replaces the one before. The temporary
  // stream closes at the end of the statement, before load reads the file.
  void write(const std::string& file, const std::string& text) {
    std::ofstream(dir / file) << text;
  }
  // The folder as the game names it, with backslashes.
  std::string folder() const {
    // For the SaveLevel test this gives .\gameparamsreader_test\SaveLevel\, with the closing
    // backslash that lets a file name follow directly.
    std::string s = dir.generic_string();
    for (char& c : s)
      if (c == '/') c = '\\';
    return ".\\" + s + "\\";
  }
  std::pair<GameParams, CombatParams> load() {
    GameParamsReader reader(folder());
    reader.verbose = false;
    return reader.load();
  }

  fs::path dir;
};

void expectdefaults(const GameParams& p) {
  EXPECT_EQ(p.width, 1024);
  EXPECT_EQ(p.height, 768);
  EXPECT_FALSE(p.fullscreen);
  EXPECT_FALSE(p.autores);
  EXPECT_EQ(p.savelevel, 1);
}

}  // namespace

TEST_F(ConfigFolder, MissingFilesLeaveEveryDefault) {
  auto [params, combat] = load();
  expectdefaults(params);

  const CombatParams defaults;
  struct Field {
    const char* name;
    float value;
    float expected;
  };
  // fov is in radians, so 0.7853982 is 45 degrees.
  const Field fields[] = {
      {"fov", combat.fov, 0.7853982f},         {"length", combat.length, 10},
      {"shortattack", combat.shortattack, 1.5f}, {"lightattack", combat.lightattack, 2.9f},
      {"heavyattack", combat.heavyattack, 3.5f}, {"upwardattack", combat.upwardattack, 5},
      {"contact", combat.contact, 4},           {"scape", combat.scape, 7},
      {"help", combat.help, 10},                {"aerial", combat.aerial, 2},
      {"highness", combat.highness, 3.5f},      {"floatduration", combat.floatduration, 8000},
      {"inconduration", combat.inconduration, 3000}, {"wanderrot", combat.wanderrot, 4},
      {"wandermov", combat.wandermov, 2},       {"wandertol", combat.wandertol, 0.5f},
      {"preparerot", combat.preparerot, 4},     {"preparemov", combat.preparemov, 2},
      {"preparetol", combat.preparetol, 0.5f},  {"facerot", combat.facerot, 2},
      {"facetol", combat.facetol, 1},           {"chaserot", combat.chaserot, 3},
      {"chasemov", combat.chasemov, 5},         {"attackprob", combat.attackprob, 30},
      {"chasedistance", combat.chasedistance, 5},
  };
  for (const Field& f : fields) EXPECT_FLOAT_EQ(f.value, f.expected) << f.name;
  EXPECT_EQ(combat.initstate, "idle");
  EXPECT_EQ(combat.maxattackants, 1);
  EXPECT_EQ(combat.maxinring, 4);

  const std::map<std::string, std::string> animations = {
      {"idle", "idle"},          {"wander", "run"},         {"faceplayer", "run"},
      {"chaseplayer", "run"},    {"wait", "run"},           {"combatidle", "dance"},
      {"contacthub", "idle"},    {"avoidplayer", "idle"},   {"surroundhub", "idle"},
      {"attackhub", "idle"},     {"processimpact", "idle"}, {"processcounter", "idle"},
      {"combathub", "idle"}};
  // Comparing whole maps also catches an extra state, not just a wrong or missing one.
  EXPECT_EQ(combat.animations, animations);
}

TEST_F(ConfigFolder, WindowSettings) {
  struct Case {
    const char* text;
    int width, height;
    bool fullscreen, autores;
  };
  // Width and height are accepted or refused together: a width of 0 also discards the valid height
  // 600. For the switches, "true" in lower or upper case and "1" turn them on, while "on" does
  // not. In the last row the fullscreen element is never closed, yet its own attribute counts,
  // since it was read before the mismatched end tag.
  const Case cases[] = {
      {"<window><resolution width=\"800\" height=\"600\"/><fullscreen enabled=\"true\"/>"
       "<autores enabled=\"1\"/></window>",
       800, 600, true, true},
      // An absent attribute keeps the value there was.
      {"<window><resolution width=\"1280\"/><fullscreen/></window>", 1280, 768, false, false},
      // Elements count wherever they stand.
      {"<config><video><resolution width=\"640\" height=\"480\"/></video></config>", 640, 480, false, false},
      {"<window><fullscreen enabled=\"TRUE\"/><autores enabled=\"on\"/></window>", 1024, 768, true, false},
      // A size without area would make no window: the size there was stands.
      {"<window><resolution width=\"0\" height=\"600\"/></window>", 1024, 768, false, false},
      {"<window><resolution width=\"wide\" height=\"tall\"/></window>", 1024, 768, false, false},
      {"<window><resolution width=\"-5\" height=\"600\"/></window>", 1024, 768, false, false},
      // Malformed after the resolution: what came before the error stays.
      {"<window><resolution width=\"320\" height=\"240\"/><fullscreen enabled=\"true\"></window>", 320,
       240, true, false},
  };
  for (const Case& c : cases) {
    write("window.txt", c.text);
    GameParams p = load().first;
    EXPECT_EQ(p.width, c.width) << c.text;
    EXPECT_EQ(p.height, c.height) << c.text;
    EXPECT_EQ(p.fullscreen, c.fullscreen) << c.text;
    EXPECT_EQ(p.autores, c.autores) << c.text;
  }
}

TEST_F(ConfigFolder, ASideBelowTwoPixelsIsRefusedWithAReport) {
  const struct {
    const char* text;
    int width, height;
  } cases[] = {
      {"<window><resolution width=\"1\" height=\"600\"/></window>", 1024, 768},
      {"<window><resolution width=\"800\" height=\"1\"/></window>", 1024, 768},
      // Two pixels has a half of one: the smallest size there is.
      {"<window><resolution width=\"2\" height=\"2\"/></window>", 2, 2},
  };
  for (const auto& c : cases) {
    write("window.txt", c.text);
    ::testing::internal::CaptureStderr();
    GameParams p = load().first;
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(p.width, c.width) << c.text;
    EXPECT_EQ(p.height, c.height) << c.text;
    // A refused size falls back to the default width of 1024, so the expected width tells which
    // rows need a report. A row that accepts a width of 1024 would break this.
    const bool refused = c.width == 1024;
    EXPECT_EQ(printed.find("is not a window size") != std::string::npos, refused) << c.text << printed;
  }
}

TEST_F(ConfigFolder, SaveLevel) {
  struct Case {
    const char* text;
    int level;
  };
  // Levels 0 and 42 fall back to 1, as do a missing attribute, an element of another name and text
  // that is not XML.
  const Case cases[] = {
      {"<savegame level=\"3\"><rebirth position=\"0 0 0\" yaw=\"1.5708\" /></savegame>", 3},
      {"<savegame level=\"6\"/>", 6},
      {"<savegame/>", 1},
      {"<other level=\"4\"/>", 1},
      {"<savegame level=\"0\"/>", 1},   // the intro is not a level to continue from
      {"<savegame level=\"42\"/>", 1},
      {"<savegame level=\"5\">", 5},    // cut short after the level was read
      {"garbage", 1},
  };
  for (const Case& c : cases) {
    write("savegame.xml", c.text);
    EXPECT_EQ(load().first.savelevel, c.level) << c.text;
  }
}

TEST_F(ConfigFolder, EveryCombatElementIsRead) {
  // The numbers differ within each group, so a value stored in the wrong field shows up.
  // preparecombat-state spells its turning speed rotspeed_in_m where the other states use
  // rotspeed_in_rad, and the attribute names have to match as written.
  write("combat.xml",
        "<combat>\n"
        "<init state=\"wander\" />\n"
        "<vision-cone fov_in_deg=\"90\" length_in_m=\"12\" />\n"
        "<radiuses short_attack=\"1\" light_attack=\"2\" heavy_attack=\"3\" upward_attack=\"4\" "
        "contact=\"5\" scape=\"6\" help=\"7\" aerial=\"8\" />\n"
        "<counter-attack highness_in_m=\"2.5\" float_duration_in_ms=\"100\" incon_duration_in_ms=\"200\" />\n"
        "<attackants max=\"2\" max_in_ring=\"6\" />\n"
        "<animation state=\"wander\" anim=\"walk\" />\n"
        "<animation state=\"taunt\" />\n"
        "<wander-state rotspeed_in_rad=\"1.1\" movspeed_in_m=\"1.2\" tolerance_in_m=\"1.3\" />\n"
        "<preparecombat-state rotspeed_in_m=\"2.1\" movspeed_in_m=\"2.2\" tolerance_in_m=\"2.3\" />\n"
        "<faceplayer-state rotspeed_in_rad=\"3.1\" tolerance_in_deg=\"3.2\" />\n"
        "<chaseplayer-state rotspeed_in_rad=\"4.1\" movspeed_in_m=\"4.2\" />\n"
        "<attackhub-state attack_probability_one_to=\"10\" />\n"
        "<combatidle-state chase_distance=\"9\" />\n"
        "</combat>\n");
  CombatParams c = load().second;
  EXPECT_EQ(c.initstate, "wander");
  // 90 degrees become pi / 2 radians. The faceplayer tolerance is also named in degrees but is
  // stored unconverted, 3.2 staying 3.2.
  EXPECT_FLOAT_EQ(c.fov, 1.5707963f);
  EXPECT_FLOAT_EQ(c.length, 12);
  const float radii[] = {c.shortattack, c.lightattack, c.heavyattack, c.upwardattack,
                         c.contact,     c.scape,       c.help,        c.aerial};
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(radii[i], i + 1.0f) << "radius " << i;
  EXPECT_FLOAT_EQ(c.highness, 2.5f);
  EXPECT_FLOAT_EQ(c.floatduration, 100);
  EXPECT_FLOAT_EQ(c.inconduration, 200);
  EXPECT_EQ(c.maxattackants, 2);
  EXPECT_EQ(c.maxinring, 6);
  EXPECT_EQ(c.animations.at("wander"), "walk");
  EXPECT_EQ(c.animations.at("taunt"), "idle");       // no anim: "idle"
  EXPECT_EQ(c.animations.at("combatidle"), "dance");  // the defaults stay beside
  const float states[] = {c.wanderrot, c.wandermov, c.wandertol, c.preparerot, c.preparemov,
                          c.preparetol, c.facerot,  c.facetol,   c.chaserot,   c.chasemov};
  // Read these as state and field: 2.3 is the third value of preparecombat-state. faceplayer-state
  // has no moving speed, so its 3.2 is the tolerance.
  const float expected[] = {1.1f, 1.2f, 1.3f, 2.1f, 2.2f, 2.3f, 3.1f, 3.2f, 4.1f, 4.2f};
  for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(states[i], expected[i]) << "state value " << i;
  EXPECT_FLOAT_EQ(c.attackprob, 10);
  EXPECT_FLOAT_EQ(c.chasedistance, 9);
}

TEST_F(ConfigFolder, VisionConeFov) {
  struct Case {
    const char* element;
    float fov;
  };
  // A zero that is written differs from an attribute that is absent: fov 0 is taken, while no fov
  // leaves the default. The element is the root here, so it need not stand inside combat.
  const Case cases[] = {
      {"<vision-cone fov_in_deg=\"90\"/>", 1.5707963f},
      {"<vision-cone length_in_m=\"3\"/>", 0.7853982f},  // absent: 45 degrees stay
      {"<vision-cone fov_in_deg=\"0\"/>", 0.0f},
  };
  for (const Case& c : cases) {
    write("combat.xml", c.element);
    EXPECT_NEAR(load().second.fov, c.fov, 1e-6f) << c.element;
  }
}

TEST(ShippedConfiguration, EveryFileIsWellFormed) {
  // The path is built from MOSSVALE_SOURCE_DIR, not from the working directory that the other
  // tests use. Only the syntax is checked, not the values.
  for (const char* name : {"window.txt", "combat.xml", "savegame.xml"}) {
    CXMLParser parser;
    EXPECT_TRUE(parser.parsefile(std::string(MOSSVALE_SOURCE_DIR) + "/content/config/" + name))
        << parser.error;
  }
}
