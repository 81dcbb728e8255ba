// Levers and switches: the lever's kick test, its Lua call and count and its
// two turns; the altar; the rotating flower under its camera shot; the puzzle
// flower's sinking and rising.
#include <cmath>

#include "cameras/cameramanager.h"
#include "characters/player.h"
#include "mechanisms/aic_altar1.h"
#include "mechanisms/aic_lever.h"
#include "mechanisms/aic_puzzleflower.h"
#include "mechanisms/aic_rotflower.h"
#include "render/particlesystem.h"
#include "scripting/console.h"
#include "scripting/scriptmanager.h"
#include "tests/mechanisms/mechanismfixture.h"
#include "tests/support/worldtest.h"
#include "world/controllableobject.h"
#include "world/scenemanager.h"

namespace {

// A sample level with its heroine; the frames run the script manager's update
// (triggers, delayed calls, controllable objects) with the clock moving on.
class Switches : public WorldTest {
 protected:
  void loadlevel(int level) {
    load(level);
    scripts.delayed.clear();
  }
  void frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) {
      advance(static_cast<uint32_t>(dt * 1000));
      scripts.update(dt);
    }
  }
  ControllableObject* controllable(const std::string& name) { return scripts.getcontroller(name); }
  // The heroine at offset from the object, facing yaw, in that attack state and step.
  void poseheroine(const std::string& object, const D3DXVECTOR3& offset, float yaw, const char* state, int step) {
    Player* heroine = world.heroine;
    heroine->moveandsetyaw(controllable(object)->position + offset, yaw);
    heroine->getplayercontroller()->changestate(state);
    heroine->getplayercontroller()->combostep = step;
  }

  CScriptManager& scripts = CScriptManager::getinstance();
};

class PuzzleFlower : public MechanismFixture {};

constexpr float PI = 3.14159265f;

}  // namespace

TEST_F(Switches, ALeverIsKickedOnlyFromTheFrontWithinReachByTheFirstMiddleKick) {
  loadlevel(1);
  ASSERT_FALSE(scripts.executestring("seen = {} function l1_lever() seen[#seen + 1] = levertimespressed('l1_lever') return 0 end"));
  auto* lever = static_cast<aic_lever*>(controllable("l1_lever")->getcontroller());
  struct Case {
    D3DXVECTOR3 offset;
    float yaw;
    const char* state;
    int step;
    bool pressed;
  };
  // The lever stands at +z from her; yaw 0 faces +z.
  const Case cases[] = {
      {D3DXVECTOR3(0, 0, -1.5f), PI, "attackmid", 0, false},  // from behind
      {D3DXVECTOR3(0, 0, -2.5f), 0, "attackmid", 0, false},   // out of reach
      {D3DXVECTOR3(0, 0, -1.5f), 0, "attackin", 0, false},    // another attack state
      {D3DXVECTOR3(0, 0, -1.5f), 0, "attackmid", 1, false},   // a later step of the chain
      {D3DXVECTOR3(0, 0, -1.5f), 0, "attackmid", 0, true},
  };
  for (const Case& c : cases) {
    poseheroine("l1_lever", c.offset, c.yaw, c.state, c.step);
    frames(1);
    EXPECT_EQ(lever->getstate(), c.pressed ? "turn" : "idle") << c.offset.z << " " << c.state << c.step;
    EXPECT_EQ(lever->gettimespressed(), c.pressed ? 1 : 0) << c.state;
  }
  // Her right-kick effects lit up.
  EXPECT_TRUE(world.heroine->effect(EFFECT_KICKR)->emitting);
  EXPECT_TRUE(world.heroine->effect(EFFECT_KICKRGLASS)->emitting);
  // Kicks during the turns are not counted: the two full turns take 42 steps
  // of 15 x 0.02, and the next frame undoes the overshoot and stands idle.
  frames(42);
  EXPECT_EQ(lever->getstate(), "turn");
  EXPECT_EQ(lever->gettimespressed(), 1);
  frames(1);
  EXPECT_EQ(lever->getstate(), "idle");
  EXPECT_NEAR(std::remainder(lever->arm->yaw, 2 * PI), 0, 1e-3f);
  EXPECT_NEAR(std::remainder(lever->handle->yaw, 2 * PI), 0, 1e-3f);
  // A second kick: the function read the count before each press.
  frames(1);
  EXPECT_EQ(lever->gettimespressed(), 2);
  EXPECT_FALSE(scripts.executestring("if not (seen[1] == 0 and seen[2] == 1 and seen[3] == nil) then fails() end"));
}

TEST_F(Switches, ALeverWhoseFunctionErasesItsOwnObjectFinishesItsFrameUnharmed) {
  loadlevel(1);
  ASSERT_FALSE(scripts.executestring("function l1_lever() erasecontroller('l1_lever') return 0 end"));
  ControllableObject* object = controllable("l1_lever");
  auto* lever = static_cast<aic_lever*>(object->getcontroller());
  poseheroine("l1_lever", D3DXVECTOR3(0, 0, -1), 0, "attackmid", 0);
  frames(1);
  EXPECT_EQ(controllable("l1_lever"), nullptr);
  // The object and its controller live on, out of the frame's walk.
  EXPECT_EQ(lever->gettimespressed(), 1);
  EXPECT_EQ(object->getstate(), "turn");
  frames(5);
  EXPECT_EQ(lever->turned, 0);
}

TEST_F(Switches, TheAltarLightsUpSpinsItsGearsAndShakesTheCameraThenGoesDark) {
  loadlevel(5);
  ControllableObject* altar = controllable("l5_altar");
  auto* controller = static_cast<aic_altar1*>(altar->getcontroller());
  ASSERT_NE(controller->systems[0], nullptr);
  EXPECT_FALSE(altar->glowon);
  altar->changestate("active");
  EXPECT_TRUE(altar->glowon);
  EXPECT_TRUE(controller->systems[0]->emitting);
  EXPECT_TRUE(controller->systems[1]->emitting);
  EXPECT_EQ(controllable("l5_altar-gear0")->getstate(), "spinningright");
  EXPECT_EQ(controllable("l5_altar-gear1")->getstate(), "spinningright");
  EXPECT_TRUE(CameraManager::getinstance().shakeon);
  altar->changestate("inactive");
  frames(1);
  EXPECT_FALSE(altar->glowon);
  EXPECT_FALSE(controller->systems[0]->emitting);
  EXPECT_EQ(controllable("l5_altar-gear0")->getstate(), "stopped");
}

TEST_F(Switches, TheFlowerTiltsUnderTheRailsCameraAndGivesItBack) {
  loadlevel(2);
  CameraManager& cameras = CameraManager::getinstance();
  ControllableObject* flower = controllable("l2_flower");
  auto* controller = static_cast<aic_rotflower*>(flower->getcontroller());
  flower->changestate("switchleft");
  // The scene's own system, at the flower: the one the binding asks for.
  ASSERT_NE(controller->system, nullptr);
  EXPECT_EQ(controller->system->name, "flower_below");
  EXPECT_NEAR(controller->system->origin.x, -7, 1e-4f);
  const D3DXVECTOR3 start = flower->position, systemstart = controller->system->origin;
  EXPECT_EQ(cameras.getcurrentid(), 5);
  frames(74);  // within the wait of 1.5 s
  EXPECT_EQ(flower->position, start);
  frames(35);  // 0.68 s of tilting at a radian a second: past 30 degrees
  EXPECT_EQ(controller->getstate(), "preidleleft");
  const D3DXVECTOR3 moved = flower->position - start, carried = controller->system->origin - systemstart;
  // It rose 4.5 units a second for the 30 degrees' half second.
  EXPECT_NEAR(moved.y, 4.5f * 0.5236f, 0.1f);
  EXPECT_NEAR(carried.x, moved.x, 1e-3f);
  EXPECT_NEAR(carried.y, moved.y, 1e-3f);
  EXPECT_EQ(cameras.getcurrentid(), 5);
  frames(80);
  EXPECT_EQ(controller->getstate(), "idleleft");
  EXPECT_EQ(cameras.getcurrentid(), 0);
}

TEST_F(Switches, AFlowerWithoutItsPivotEndsItsSwitchAndGivesTheCameraBack) {
  loadlevel(2);
  world.scene->objects.erase("l2_flower-pivot");
  ControllableObject* flower = controllable("l2_flower");
  const D3DXVECTOR3 start = flower->position;
  flower->changestate("switchleft");
  frames(80);
  EXPECT_EQ(flower->getstate(), "idleleft");
  EXPECT_EQ(CameraManager::getinstance().getcurrentid(), 0);
  EXPECT_EQ(flower->position, start);
}

TEST_F(PuzzleFlower, ItSinksAndRisesItsTravelInASecondAndAgainWhenSwitchedTwice) {
  loadscene(placed("f", 0, 0, 0, controller("type=\"puzzleflower\"")) + placed("f-leaves", 0, 1, 0) +
            placed("f-2", 2, 2, 0) + placed("f-2-leaves", 2, 4, 0) + placed("f-branch", 1, 3, 0) +
            placed("f-branch-leaves", 0, 3, 0));
  auto* flower = static_cast<aic_puzzleflower*>(controllable("f")->getcontroller());
  const D3DXVECTOR3 branch = object("f-branch")->position;
  struct Step {
    const char* command;
    float y;
    const char* state;
  };
  const Step steps[] = {{"switchdown", -8.35f, "idledown"}, {"switchdown", -16.7f, "idledown"}, {"switchup", -8.35f, "idleup"}};
  for (const Step& s : steps) {
    controllable("f")->changestate(s.command);
    run("f", 60, 0.02f);
    EXPECT_EQ(flower->getstate(), s.state) << s.command;
    EXPECT_NEAR(controllable("f")->position.y, s.y, 1e-3f) << s.command;
    EXPECT_NEAR(object("f-leaves")->position.y, s.y, 1e-3f) << s.command;
  }
  // The branch turned about the stalk: down, down and up leave it one turn down.
  const D3DXVECTOR3 arm = object("f-branch")->position - object("f-2")->position, before = branch - D3DXVECTOR3(2, 2, 0);
  EXPECT_NEAR(D3DXVec3Length(&arm), D3DXVec3Length(&before), 1e-3f);
  EXPECT_GT(std::fabs(arm.y - before.y), 0.1f);
}

TEST_F(PuzzleFlower, ABranchWhoseAxisHasNoDirectionIsLeftAsItIs) {
  // The stalk stands straight above the flower: the line to it runs along its up axis.
  loadscene(placed("f", 0, 0, 0, controller("type=\"puzzleflower\"")) + placed("f-leaves", 0, 1, 0) +
            placed("f-2", 0, 2, 0) + placed("f-2-leaves", 0, 4, 0) + placed("f-branch", 1, 3, 0) +
            placed("f-branch-leaves", 0, 3, 0));
  controllable("f")->changestate("switchup");
  run("f", 1, 0.02f);
  EXPECT_EQ(object("f-branch")->position, D3DXVECTOR3(1, 3, 0));
  EXPECT_FALSE(std::isnan(object("f-branch")->yaw));
}
