// The mechanisms in the running game on the sample levels: each controller
// element's load line, the built types' controllers and sub-objects, level 5's
// workshop and cart, level 4's blades and level 1's lever.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>

#include "characters/player.h"
#include "mechanisms/aic_lever.h"
#include "mechanisms/aic_mechanism.h"
#include "render/hudmanager.h"
#include "scripting/console.h"
#include "scripting/scriptmanager.h"
#include "tests/support/playtest.h"
#include "world/controllableobject.h"

namespace {

// The controller types the game builds, and for each the command that binds
// its sub-objects (none for the lever, which her kick starts).
const std::map<std::string, const char*> BUILT = {
    {"gear", "spinningleft"}, {"helix", "rotatingleft"}, {"helixandlamp", "rotatingleft"},
    {"lamp", "moving"},       {"energyball", "startmoving"}, {"arm1", "start"},
    {"arm2", "start"},        {"blade", "start"},        {"lever", nullptr},
    {"altar1", "active"},     {"rotflower", "switchleft"}, {"puzzleflower", "switchup"},
    {"door1", "open"},        {"door2", "open"},         {"doorbig", "open"},
    {"hatch", "open"},        {"elevator", "up"},        {"platformhands", "up"},
    {"platform_lever", "down"}, {"raising_poison", nullptr}, {"updown", nullptr},
    {"lava", nullptr},        {"sideplatform", nullptr}, {"fallingplat", nullptr},
    {"rotatingplat", "stoppedstandard"}, {"stairs", "deployfence"},
    {"platformA", "premove"}, {"platformB", "premove"}, {"platformC", "premove"},
    {"vapor", nullptr}, {"powerup", nullptr}, {"powerdown", "inactive"}, {"teleport", "prepared"},
};

// The (object, controller type) pairs of a level's scene file.
std::vector<std::pair<std::string, std::string>> controllerelements(int level) {
  std::ifstream in("data/level" + std::to_string(level) + "/scene.xml");
  std::stringstream text;
  text << in.rdbuf();
  const std::string scene = text.str();
  std::vector<std::pair<std::string, std::string>> found;
  const std::regex element("<object name=\"([^\"]+)\"[^>]*>((?:(?!</object>)[\\s\\S])*?)<controller type=\"([^\"]+)\"");
  for (std::sregex_iterator it(scene.begin(), scene.end(), element), end; it != end; ++it)
    found.emplace_back((*it)[1], (*it)[3]);
  return found;
}

class MechanismsPlay : public ::testing::Test {
 protected:
  void enter(int level) {
    ASSERT_TRUE(play.enterlevel(level));
    heroine = play.world().heroine;
    ASSERT_NE(heroine, nullptr);
    play.run(20);
  }
  void placeat(const D3DXVECTOR3& feet, float yaw = 0) {
    heroine->syncbody(feet + D3DXVECTOR3(0, 0.85f, 0), yaw, false, false);
  }
  bool rununtil(const std::function<bool()> condition, long limit) {
    for (long i = 0; i < limit && !condition(); ++i) play.run(1);
    return condition();
  }
  ControllableObject* controllable(const std::string& name) { return scripts.getcontroller(name); }

  PlayTest play;
  Player* heroine = nullptr;
  CScriptManager& scripts = CScriptManager::getinstance();
};

}  // namespace

TEST_F(MechanismsPlay, EveryLevelReportsEachControllerElementAndGivesTheBuiltTypesTheirControllersWithEverySubObject) {
  CConsole& console = CConsole::getinstance();
  std::vector<TConsoleLine> printed;
  console.onprint = [&printed](const TConsoleLine& line) { printed.push_back(line); };
  for (int level = 1; level <= 6; ++level) {
    printed.clear();
    enter(level);
    const auto elements = controllerelements(level);
    ASSERT_FALSE(elements.empty()) << level;
    // The load's lines of the factory: green for the built types, red for the types still to come.
    std::vector<std::string> expected, factorylines;
    for (const auto& [name, type] : elements)
      expected.push_back(BUILT.count(type) ? "g <OK> Controller type '" + type + "' assigned to object '" + name + "'"
                                           : "r <FAILED> Controller type '" + type + "' not found");
    for (const TConsoleLine& line : printed)
      if (line.text.find("Controller type") != std::string::npos)
        factorylines.push_back((line.g == 255 && line.r == 0 ? "g " : line.r == 255 && line.g == 0 ? "r " : "? ") +
                               line.text);
    EXPECT_EQ(factorylines, expected) << level;
    if (!console.isopen()) console.toggle();
    for (const auto& [name, type] : elements) {
      ControllableObject* object = controllable(name);
      ASSERT_NE(object, nullptr) << level << " " << name;
      auto built = BUILT.find(type);
      EXPECT_EQ(object->getcontroller() != nullptr, built != BUILT.end()) << level << " " << name << " " << type;
      if (built == BUILT.end() || !built->second) continue;
      console.lines.clear();
      object->changestate(built->second);
      for (const TConsoleLine& line : console.lines)
        EXPECT_EQ(line.text.find("finds no"), std::string::npos) << level << " " << line.text;
    }
    console.toggle();
    play.run(5);
  }
  console.onprint = nullptr;
}

TEST_F(MechanismsPlay, LevelFivesWorkshopAndItsCartStartWhenSheWalksIn) {
  enter(5);
  ControllableObject* gear = controllable("l5_gear");
  ControllableObject* lamp = controllable("l5_helixlamp-lamp");
  ControllableObject* arm = controllable("l5_arm1");
  ASSERT_EQ(gear->getstate(), "stopped");
  // The gear lies on its side: its turn shows in its front axis, not its yaw.
  const D3DXVECTOR3 gearfront = gear->front;
  const D3DXVECTOR3 lampat = lamp->position;
  placeat(D3DXVECTOR3(0, 0, 5));
  ASSERT_TRUE(rununtil([&] { return gear->getstate() == "spinningleft"; }, 10));
  play.run(60);
  const D3DXVECTOR3 turned = gear->front - gearfront;
  EXPECT_GT(D3DXVec3Length(&turned), 0.5f);
  EXPECT_EQ(lamp->getstate(), "moving");
  const D3DXVECTOR3 swung = lamp->position - lampat;
  EXPECT_GT(D3DXVec3Length(&swung), 1e-3f);
  EXPECT_NE(arm->getstate(), "stopped");

  // The cart: from x = -10 at 2 units a second to the middle knot, a wait of
  // 1.5 s there, then on.
  ControllableObject* cart = controllable("l5_cart");
  ASSERT_NE(cart, nullptr);
  ASSERT_TRUE(rununtil([&] { return std::fabs(cart->position.x) < 0.1f && cart->getstate() == "nextwpt"; }, 600))
      << cart->position.x << " " << cart->getstate();
  const float waitedat = cart->position.x;
  play.run(80);
  EXPECT_EQ(cart->position.x, waitedat);
  play.run(30);
  EXPECT_GT(cart->position.x, waitedat + 0.2f);
}

TEST_F(MechanismsPlay, LevelFoursBladesSweepTheirPathsAndCutHer) {
  enter(4);
  ControllableObject* blade = controllable("l4_blade1");
  const D3DXVECTOR3 bladeat = blade->position;
  placeat(D3DXVECTOR3(0, 0, 26));
  ASSERT_TRUE(rununtil([&] { return blade->getstate() == "start"; }, 10));
  play.hud().tipsshown = false;
  play.run(30);
  EXPECT_GT(blade->position.x, bladeat.x + 1);
  EXPECT_NEAR(blade->position.z, 32, 1e-3f);
  // In the blade's way: it reaches her and her life drops.
  const float life = heroine->getlife();
  placeat(D3DXVECTOR3(blade->position.x + 3, 0, 32));
  EXPECT_TRUE(rununtil([&] { return heroine->getlife() < life; }, 240)) << blade->position.x;
}

TEST_F(MechanismsPlay, LevelOnesLeverTurnsAtHerKickAndRunsItsFunction) {
  enter(1);
  ASSERT_FALSE(scripts.executestring("kicked = 0 function l1_lever() kicked = kicked + 1 return 0 end"));
  ControllableObject* lever = controllable("l1_lever");
  placeat(lever->position + D3DXVECTOR3(0, 0, -1.2f), 0);
  play.run(5);
  heroine->getplayercontroller()->changestate("attackmid");
  heroine->getplayercontroller()->combostep = 0;
  play.run(1);
  EXPECT_EQ(lever->getstate(), "turn");
  EXPECT_EQ(static_cast<aic_lever*>(lever->getcontroller())->gettimespressed(), 1);
  EXPECT_FALSE(scripts.executestring("if kicked ~= 1 then fails() end"));
  const float armyaw = static_cast<aic_lever*>(lever->getcontroller())->arm->yaw;
  play.run(10);
  EXPECT_NE(static_cast<aic_lever*>(lever->getcontroller())->arm->yaw, armyaw);
}
