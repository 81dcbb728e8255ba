// The linked platforms on level 2's shaft: the board, each platform's move
// table, the whole-step travel, the light that goes along, the terrain
// switches and the heroine's loss of balance when A or C starts.
#include <cmath>

#include "characters/aic_player.h"
#include "characters/player.h"
#include "mechanisms/aic_linkedplatform.h"
#include "mechanisms/aic_shaftplatform.h"
#include "mechanisms/platformboard.h"
#include "render/light.h"
#include "render/lightmanager.h"
#include "scripting/scriptmanager.h"
#include "tests/support/worldtest.h"
#include "world/controllableobject.h"
#include "world/logicobj.h"
#include "world/logictriangle.h"
#include "world/scenemanager.h"

namespace {

class LinkedPlatforms : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    load(2);
    // Scripts still waiting after the load are dropped, so that moving the clock on in frames()
    // cannot set one off in the middle of a test.
    scripts.delayed.clear();
  }
  // Finds other controllables by name too: the tests also ask it for Switch03 and a gear.
  ControllableObject* platform(const char* name) { return scripts.getcontroller(name); }
  aic_linkedplatform* controller(const char* name) {
    return static_cast<aic_linkedplatform*>(platform(name)->getcontroller());
  }
  // The clock goes first, then only the named platform is updated, so the switch and gears that
  // change in a test are changed by that platform.
  void frames(const char* name, int n, float dt) {
    for (int i = 0; i < n; ++i) {
      advance(static_cast<uint32_t>(dt * 1000));
      platform(name)->update(dt);
    }
  }
  // Whether the terrain object's triangles are walkable.
  static bool active(const std::string& terrain) {
    // A missing or empty terrain object counts as not walkable, and the first triangle speaks for
    // the rest.
    TerrainObj* t = CSceneManager::getinstance().terrain[terrain];
    return t && !t->triangles.empty() && t->triangles.front()->active;
  }

  CScriptManager& scripts = CScriptManager::getinstance();
  CPlatformBoard& board = CPlatformBoard::getinstance();
};

}  // namespace

TEST(PlatformBoard, HoldsOnlyTheThreePlatformsKeys) {
  CPlatformBoard& board = CPlatformBoard::getinstance();
  board.set("platformD", "left");
  EXPECT_EQ(board.get("platformD"), "");
  board.set("platformB", "half_left");
  EXPECT_EQ(board.get("platformB"), "half_left");
}

TEST_F(LinkedPlatforms, EachPlatformChoosesItsMoveByWhereTheOthersStand) {
  EXPECT_EQ(board.get("platformA"), "toptotal");
  EXPECT_EQ(board.get("platformB"), "left");
  EXPECT_EQ(board.get("platformC"), "bottomtotal");
  struct Case {
    const char* a;
    const char* b;
    const char* c;
    const char* moving;
    float target;
    int direction;
    const char* destination;
  };
  // a, b and c are the board before the move; the rest is what the moving platform must choose
  // from it. The target is a length without sign, and the direction is each platform's own:
  // platformA goes down with 1, platformC with -1. With B at "left" A goes 38.8 to
  // "bottompartial"; with B at "half_left" it goes 47.3 to "bottomtotal".
  const Case cases[] = {
      // A fresh level: B first, or A first.
      {"toptotal", "left", "bottomtotal", "platformB", 3.1f, 1, "half_right"},
      {"toptotal", "left", "bottomtotal", "platformA", 38.8f, 1, "bottompartial"},
      {"toptotal", "half_left", "bottomtotal", "platformA", 47.3f, 1, "bottomtotal"},
      {"toptotal", "half_right", "bottomtotal", "platformA", 38.8f, 1, "bottompartial"},
      {"bottompartial", "left", "bottomtotal", "platformA", 38.8f, -1, "toptotal"},
      {"toptotal", "left", "toptotal", "platformB", 8.2f, 1, "right"},
      {"bottomtotal", "right", "toptotal", "platformB", 3.15f, -1, "half_left"},
      {"toptotal", "right", "toptotal", "platformB", 8.2f, -1, "left"},
      {"toptotal", "half_left", "toptotal", "platformB", 3.15f, 1, "right"},
      {"toptotal", "half_right", "toptotal", "platformB", 3.1f, -1, "left"},
      {"toptotal", "left", "toptotal", "platformC", 47, -1, "bottomtotal"},
      {"toptotal", "half_left", "toptotal", "platformC", 38.5f, -1, "bottompartial"},
      {"toptotal", "left", "bottompartial", "platformC", 38.5f, 1, "toptotal"},
  };
  for (const Case& c : cases) {
    // The board is set by hand and no frame runs, so the platforms need not stand where it says.
    // Each "move" chooses anew, even when the platform is already in that state.
    board.set("platformA", c.a);
    board.set("platformB", c.b);
    board.set("platformC", c.c);
    platform(c.moving)->changestate("move");
    EXPECT_FLOAT_EQ(controller(c.moving)->target, c.target) << c.moving << " " << c.a << c.b << c.c;
    EXPECT_EQ(controller(c.moving)->direction, c.direction) << c.moving << " " << c.a << c.b << c.c;
    // The destination is on the board as soon as the move starts, before any travel, so the others
    // choose by where this one is going.
    EXPECT_EQ(board.get(c.moving), c.destination) << c.moving << " " << c.a << c.b << c.c;
  }
  // A position no row covers keeps the last move's length, direction and board entry.
  board.set("platformA", "");
  // The 38.8 and -1 are left from the last row above that moved platformA, the one from
  // "bottompartial", so the order of the rows matters here.
  platform("platformA")->changestate("move");
  EXPECT_FLOAT_EQ(controller("platformA")->target, 38.8f);
  EXPECT_EQ(controller("platformA")->direction, -1);
  EXPECT_EQ(board.get("platformA"), "");
}

TEST_F(LinkedPlatforms, PlatformAWaitsASecondThenTravelsInWholeStepsWithItsSwitchGearsAndLight) {
  ControllableObject* a = platform("platformA");
  auto* c = static_cast<aic_shaftplatform*>(controller("platformA"));
  ASSERT_NE(c->light, nullptr);
  const D3DXVECTOR3 from = a->position, lightfrom = c->light->baseposition;
  const D3DXVECTOR3 switchfrom = platform("Switch03")->position;
  // With B at "right" A takes the full way down; at the "left" of a fresh level it would stop at
  // 38.8. This has to be set before the move starts, when the board is read.
  board.set("platformB", "right");
  a->changestate("premove");
  frames("platformA", 9, 0.1f);
  EXPECT_EQ(a->getstate(), "premove");
  frames("platformA", 1, 0.1f);
  EXPECT_EQ(a->getstate(), "move");
  EXPECT_EQ(platform("platformA-gear1")->getstate(), "spinningright");
  // The full 47.3 to the bottom: 24 frames of 2, 0.7 past the target.
  frames("platformA", 24, 0.1f);
  EXPECT_EQ(a->getstate(), "move");
  // The 24 steps have passed the target, but only the next frame finds that and leaves the state,
  // without moving again.
  frames("platformA", 1, 0.1f);
  EXPECT_EQ(a->getstate(), "preidle");
  const D3DXVECTOR3 moved = a->position - from;
  EXPECT_NEAR(moved.y, -48, 1e-3f);  // its front is the world's -y
  EXPECT_NEAR(platform("Switch03")->position.y - switchfrom.y, -48, 1e-3f);
  EXPECT_NEAR(c->light->baseposition.y - lightfrom.y, -48, 1e-3f);
  EXPECT_EQ(platform("platformA-gear1")->getstate(), "stopped");
  EXPECT_FALSE(active("terrain_platformA_2"));
  EXPECT_TRUE(active("terrain_platformA_3"));
  // The rest after the travel lasts a second too, 10 frames of 0.1.
  frames("platformA", 10, 0.1f);
  EXPECT_EQ(a->getstate(), "idle");
  // The light's own update keeps it where its base went.
  TLightManager::getinstance().update(0.02f);
  EXPECT_NEAR(c->light->position.y - lightfrom.y, -48, 1e-3f);
}

TEST_F(LinkedPlatforms, AAndCUnbalanceTheHeroineOnlyWhenSheIsOnFootAndAlive) {
  Player* heroine = world.heroine;
  aic_player* her = heroine->getplayercontroller();
  struct Case {
    const char* platform;
    bool walking;
    float life;
    bool unbalanced;
  };
  const Case cases[] = {
      {"platformA", true, 100, true}, {"platformC", true, 100, true}, {"platformB", true, 100, false},
      {"platformA", false, 100, false}, {"platformC", true, 0, false},
  };
  for (const Case& c : cases) {
    // Clears an imbalance left by the row before, which would otherwise pass for this row's.
    her->changestate("idle");
    heroine->walking = c.walking;
    heroine->life = c.life;
    platform(c.platform)->changestate("move");
    EXPECT_EQ(her->getstate() == "imbalancein", c.unbalanced) << c.platform << c.walking << c.life;
  }
  heroine->walking = true;
  heroine->life = 100;
}

TEST_F(LinkedPlatforms, PlatformCTurnsTheHeroineByTheAngleBetweenTheFrontsEvenWhenItsCosineRoundsPastOne) {
  Player* heroine = world.heroine;
  // A platform front a little off an axis: with her front three times it the
  // other way, the cosine rounds to just below -1 and the angle is still pi.
  const D3DXVECTOR3 its(std::sin(0.001f), std::cos(0.001f), 0);
  platform("platformC")->front = its;
  struct Case {
    D3DXVECTOR3 front;
    bool turns;
  };
  // A zero front gives no angle to turn by, the same direction gives 0 and the opposite one pi.
  // The arc cosine of a value below -1 is not a number, and without a limit it would end up in her
  // yaw.
  const Case cases[] = {{D3DXVECTOR3(0, 0, 0), false}, {its * 3.0f, false}, {its * -3.0f, true}};
  for (const Case& c : cases) {
    heroine->moveandsetyaw(heroine->position, 0);
    const D3DXVECTOR3 right = heroine->right;
    heroine->front = c.front;
    platform("platformC")->changestate("move");
    EXPECT_TRUE(std::isfinite(heroine->yaw)) << c.front.y;
    // The test has overwritten her front, so the turn is read from her right vector, taken after
    // the yaw was reset to 0; a half turn flips it.
    const D3DXVECTOR3 change = heroine->right - right;
    EXPECT_EQ(D3DXVec3Length(&change) > 1e-3f, c.turns) << c.front.y;
  }
}
