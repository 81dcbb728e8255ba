// The mechanisms in the running game on the sample levels: each controller
// element's load line, the built types' controllers and sub-objects, level 5's
// workshop and cart, level 4's blades, platforms and vapour, level 1's lever
// and door, level 3's hatch, lift and stairs, level 2's linked platforms and
// level 6's poison.
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>

#include "cameras/cameramanager.h"
#include "app/inputmanager.h"
#include "characters/aic_player.h"
#include "characters/player.h"
#include "mechanisms/platformboard.h"
#include "world/scenemanager.h"
#include "mechanisms/aic_lever.h"
#include "mechanisms/aic_mechanism.h"
#include "render/hudmanager.h"
#include "scripting/console.h"
#include "scripting/scriptfunctions.h"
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
    {"dispenser", "jombo"},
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
  ControllableObject* controllable(const std::string& name) { return scripts.getcontroller(name); }
  static TGameObj* sceneobject(const std::string& name) {
    auto& objects = CSceneManager::getinstance().objects;
    auto it = objects.find(name);
    return it == objects.end() ? nullptr : it->second;
  }
  // Her first middle kick at the lever from just in front of it.
  void kick(const std::string& lever) {
    ASSERT_TRUE(play.runwhilenot([&] { return controllable(lever)->getstate() == "idle"; }, 600));
    placeat(controllable(lever)->position + D3DXVECTOR3(0, 0, -1.2f), 0);
    play.run(5);
    heroine->getplayercontroller()->changestate("attackmid");
    heroine->getplayercontroller()->combostep = 0;
    play.run(1);
    EXPECT_EQ(controllable(lever)->getstate(), "turn") << lever;
  }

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
  ASSERT_TRUE(play.runwhilenot([&] { return gear->getstate() == "spinningleft"; }, 10));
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
  ASSERT_TRUE(play.runwhilenot([&] { return std::fabs(cart->position.x) < 0.1f && cart->getstate() == "nextwpt"; }, 600))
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
  ASSERT_TRUE(play.runwhilenot([&] { return blade->getstate() == "start"; }, 10));
  play.hud().tipsshown = false;
  play.run(30);
  EXPECT_GT(blade->position.x, bladeat.x + 1);
  EXPECT_NEAR(blade->position.z, 32, 1e-3f);
  // In the blade's way: it reaches her and her life drops.
  const float life = heroine->getlife();
  placeat(D3DXVECTOR3(blade->position.x + 3, 0, 32));
  EXPECT_TRUE(play.runwhilenot([&] { return heroine->getlife() < life; }, 240)) << blade->position.x;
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

TEST_F(MechanismsPlay, LevelOnesLeverOpensTheDoorByItsTravelAndASecondKickShutsItWithAShake) {
  enter(1);
  TGameObj* gate = sceneobject("l1_door-gate");
  ASSERT_NE(gate, nullptr);
  const float closedat = gate->position.y;
  ControllableObject* door = controllable("l1_door");
  kick("l1_lever");
  EXPECT_EQ(door->getstate(), "open");
  ASSERT_TRUE(play.runwhilenot([&] { return door->getstate() == "idleopened"; }, 600));
  EXPECT_NEAR(gate->position.y - closedat, 5.2f, 1e-4f);
  // Its body went up with it: the doorway is free.
  EXPECT_NEAR(gate->getbody()->getWorldTransform().getOrigin().y(), gate->position.y, 1e-4f);
  // She walks through the doorway into the second room.
  placeat(D3DXVECTOR3(12, 0, 17));
  play.run(30);
  long f = play.frame();
  play.script.hold(ACTION_FORWARD, f, f + 119);
  play.run(120);
  EXPECT_GT(heroine->position.z, 22.0f);
  placeat(D3DXVECTOR3(12, 0, 17));
  kick("l1_lever");
  EXPECT_EQ(door->getstate(), "close");
  CameraManager::getinstance().shakeon = false;
  ASSERT_TRUE(play.runwhilenot([&] { return door->getstate() == "endclosed"; }, 600));
  EXPECT_TRUE(CameraManager::getinstance().shakeon);
  EXPECT_NEAR(gate->position.y, closedat, 1e-4f);
}

TEST_F(MechanismsPlay, LevelThreesHatchDropsHerIntoTheCellarAndTheLiftTakesHerUpFifteenAndDown) {
  enter(3);
  ControllableObject* hatch = controllable("l3_hatch");
  placeat(D3DXVECTOR3(-6, 0, 4));
  ASSERT_TRUE(play.runwhilenot([&] { return hatch->getstate() == "open"; }, 10));
  EXPECT_TRUE(play.runwhilenot([&] { return heroine->position.y < -1.5f; }, 600)) << heroine->position.y;

  ControllableObject* lift = controllable("l3_elevator");
  const float liftat = lift->position.y;
  placeat(D3DXVECTOR3(0, 0, 22));
  ASSERT_TRUE(play.runwhilenot([&] { return lift->getstate() == "up"; }, 30));
  ASSERT_TRUE(play.runwhilenot([&] { return lift->getstate() == "idleup"; }, 900));
  EXPECT_NEAR(lift->position.y - liftat, 15, 1e-3f);
  EXPECT_GT(heroine->position.y, 14.0f);
  // She steps off onto the upper floor and back: the box at the top sends it down.
  placeat(D3DXVECTOR3(0, 15, 28));
  play.run(30);
  EXPECT_EQ(lift->getstate(), "idleup");
  placeat(D3DXVECTOR3(0, 15, 22));
  ASSERT_TRUE(play.runwhilenot([&] { return lift->getstate() == "idledown"; }, 900));
  EXPECT_NEAR(lift->position.y, liftat, 1e-3f);
  // Down with it (a minion's blow may have her in the air for a moment).
  play.run(30);
  EXPECT_LT(heroine->position.y, 5);
}

TEST_F(MechanismsPlay, LevelThreesStairsDeployFromTheirLeverAndSheClimbsThem) {
  enter(3);
  // The level's minions, whose blows would knock her off the steps at times
  // their random choices decide, are gone first.
  scriptfunctions::explodeallminions();
  play.run(120);
  ASSERT_TRUE(play.world().minions.empty());
  ControllableObject* stairs = controllable("l3_stairs");
  const D3DXVECTOR3 in = stairs->position;
  kick("l3_stairs_lever");
  ASSERT_TRUE(play.runwhilenot([&] { return stairs->getstate() == "deployfence"; }, 10));
  ASSERT_TRUE(play.runwhilenot([&] { return stairs->getstate() == "deploy"; }, 300));
  // A kick while they move does nothing.
  kick("l3_stairs_lever");
  EXPECT_EQ(stairs->getstate(), "deploy");
  ASSERT_TRUE(play.runwhilenot([&] { return stairs->getstate() == "idle"; }, 600));
  const D3DXVECTOR3 out = stairs->position - in;
  EXPECT_NEAR(D3DXVec3Length(&out), 3.85f, 0.05f);
  EXPECT_EQ(sceneobject("l3_stairs-fence2")->position, sceneobject("l3_stairs-fence1")->position);
  // From the upper floor to the top (the way to the level's end), a jump a step.
  placeat(D3DXVECTOR3(0, 15, 38));
  play.run(120);  // the free camera comes round behind her
  const long f = play.frame();
  play.script.hold(ACTION_FORWARD, f, f + 199);
  for (long j = f + 20; j < f + 200; j += 40) play.script.press(ACTION_JUMP, j);
  EXPECT_TRUE(play.runwhilenot([&] { return heroine->position.y > 17.9f && heroine->position.z > 44; }, 200))
      << heroine->position.y << " " << heroine->position.z;
}

TEST_F(MechanismsPlay, LevelFoursRotatingPlatformCarriesHerRoundAndTheVapourHurtsOnlyWhileItBlows) {
  enter(4);
  placeat(D3DXVECTOR3(1.5f, 0, 14));
  play.run(30);
  ASSERT_GT(heroine->position.y, -0.5f);
  const D3DXVECTOR3 from = heroine->position - D3DXVECTOR3(0, 0, 14);
  play.run(180);
  const D3DXVECTOR3 to = heroine->position - D3DXVECTOR3(0, 0, 14);
  EXPECT_GT(heroine->position.y, -0.5f);  // still on it, above the lava
  const D3DXVECTOR3 turned = to - from;
  EXPECT_GT(D3DXVec3Length(&turned), 1.0f);

  // Only the vapour may hurt her here: the level's minions, who would come
  // for her, are gone first.
  scriptfunctions::explodeallminions();
  play.run(120);
  ASSERT_TRUE(play.world().minions.empty());
  ControllableObject* vapour = controllable("l4_vapor");
  placeat(D3DXVECTOR3(0, 0, 23));
  int hurtblowing = 0, hurtresting = 0, restingframes = 0;
  for (int i = 0; i < 900; ++i) {
    heroine->life = 100;
    const bool blowing = vapour->isbodyinworld();
    play.run(1);
    const bool hurt = heroine->getlife() < 100;
    if (blowing && vapour->isbodyinworld()) hurtblowing += hurt;
    if (!blowing && !vapour->isbodyinworld()) {
      hurtresting += hurt;
      ++restingframes;
    }
    placeat(D3DXVECTOR3(0, 0, 23));
  }
  EXPECT_GT(hurtblowing, 0);
  EXPECT_GT(restingframes, 100);
  EXPECT_EQ(hurtresting, 0);
}

TEST_F(MechanismsPlay, LevelFoursFallingPlatformWobblesThenFallsAway) {
  enter(4);
  ControllableObject* plat = controllable("l4_falling");
  const D3DXVECTOR3 at = plat->position;
  play.run(60);
  EXPECT_EQ(plat->getstate(), "wobble");
  const D3DXVECTOR3 wobbled = plat->position - at;
  EXPECT_GT(D3DXVec3Length(&wobbled), 0);
  EXPECT_LT(D3DXVec3Length(&wobbled), 0.5f);
  ASSERT_TRUE(play.runwhilenot([&] { return plat->getstate() == "fall"; }, 700));
  play.run(60);
  EXPECT_LT(plat->position.y, at.y - 9);
}

TEST_F(MechanismsPlay, LevelTwosPlatformsMoveByTheirSwitchesUnderTheirCamerasAndCarryHer) {
  enter(2);
  // She stands on platform A at the top of the shaft and kicks its switch.
  ControllableObject* a = controllable("platformA");
  const float topat = a->position.y;
  kick("Switch03");
  EXPECT_EQ(a->getstate(), "premove");
  EXPECT_EQ(CameraManager::getinstance().getcurrentcamera(), CameraManager::getinstance().getcamera(10));
  ASSERT_TRUE(play.runwhilenot([&] { return a->getstate() == "idle"; }, 600));
  EXPECT_EQ(CPlatformBoard::getinstance().get("platformA"), "bottompartial");
  EXPECT_LT(a->position.y, topat - 38.8f + 1e-3f);
  EXPECT_LT(heroine->position.y, topat - 35);  // she rode it down
  EXPECT_EQ(CameraManager::getinstance().getcurrentcamera(), CameraManager::getinstance().getcamera(0));
}

TEST_F(MechanismsPlay, LevelSixsPoisonRisesWhenSheComesAndKillsHerAtItsTouch) {
  enter(6);
  ControllableObject* poison = controllable("raising_poison");
  placeat(D3DXVECTOR3(0, 0, 8));
  ASSERT_TRUE(play.runwhilenot([&] { return poison->getstate() == "raise"; }, 10));
  const float from = poison->position.y;
  EXPECT_TRUE(play.runwhilenot([&] { return heroine->getlife() <= 0; }, 1200)) << poison->position.y;
  EXPECT_GT(poison->position.y, from);
}
