// Hazards, pick-ups and the teleport marker: the vapour jet's phases and its
// body's membership of the physics world under a script's commands, the
// power-ups' and power-downs' numbered systems, the pick-up burst, and the
// marker's creep while left Shift is held.
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "mechanisms/aic_powerdown.h"
#include "mechanisms/aic_powerup.h"
#include "mechanisms/aic_vapor.h"
#include "mechanisms/controllerfactory.h"
#include "platform/testing/input_script.h"
#include "render/particlemanager.h"
#include "render/particlesystem.h"
#include "tests/mechanisms/mechanismfixture.h"
#include "world/gameworld.h"

namespace {

// A physics world of the test's own, for the bodies that come and go.
class Hazards : public MechanismFixture {
 protected:
  void SetUp() override {
    MechanismFixture::SetUp();
    physics = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &configuration);
    CGameWorld::getinstance().dynamicsworld = physics.get();
  }
  void TearDown() override {
    for (int i = physics->getNumCollisionObjects() - 1; i >= 0; --i)
      physics->removeCollisionObject(physics->getCollisionObjectArray()[i]);
    MechanismFixture::TearDown();
    CGameWorld::getinstance().dynamicsworld = nullptr;
  }
  // How many times the object's body is listed in the world.
  int entries(const std::string& name) {
    int n = 0;
    for (int i = 0; i < physics->getNumCollisionObjects(); ++i)
      if (physics->getCollisionObjectArray()[i] == controllable(name)->getbody()) ++n;
    return n;
  }
  void loadvapour() {
    loadscene("<particle_system name=\"jet\" type=\"vapor\" start_point=\"0 0 0\" direction=\"0 1 0\"/>" +
              placed("v", 0, 0, 0, controller("type=\"vapor\" particle_system=\"jet\""), true));
    CGameWorld::getinstance().addtophysics(controllable("v")->getbody(), 2, -3);
  }

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<btDiscreteDynamicsWorld> physics;
};

}  // namespace

TEST_F(Hazards, TheVapourBlowsThreePointTwoSecondsAndRestsThreePointFiveWithItsJetsBetween) {
  loadvapour();
  auto* vapour = static_cast<aic_vapor*>(controllable("v")->getcontroller());
  EXPECT_FALSE(controllable("v")->isvisible());
  EXPECT_EQ(vapour->getstate(), "active");
  ASSERT_NE(vapour->jets[0], nullptr);
  vapour->jets[0]->emitting = true;
  struct Step {
    int frames;  // of 100 ms each
    const char* state;
    bool jets;
    bool inworld;
  };
  // The tests are strictly later than 2900, 3200 and 3500 ms.
  const Step steps[] = {
      {29, "active", true, true},     {1, "active", false, true},     // 2900, 3000 ms of the blow
      {2, "active", false, true},     {1, "inactive", false, false},  // 3200, 3300
      {29, "inactive", false, false}, {1, "inactive", true, false},   // 2900, 3000 ms of the rest
      {5, "inactive", true, false},   {1, "active", true, true},      // 3500, 3600
  };
  int frame = 0;
  for (const Step& s : steps) {
    run("v", s.frames, 0.1f);
    frame += s.frames;
    EXPECT_EQ(vapour->getstate(), s.state) << frame;
    EXPECT_EQ(vapour->jets[0]->emitting, s.jets) << frame;
    EXPECT_EQ(entries("v"), s.inworld ? 1 : 0) << frame;
  }
  // "active" again while it blows keeps the phase's start: it still ends 3.2 s after it began.
  run("v", 20, 0.1f);
  controllable("v")->changestate("active");
  run("v", 12, 0.1f);
  EXPECT_EQ(vapour->getstate(), "active");
  run("v", 1, 0.1f);
  EXPECT_EQ(vapour->getstate(), "inactive");
}

TEST_F(Hazards, AScriptsCommandsNeverPutTheVapoursBodyIntoTheWorldTwice) {
  loadvapour();
  ControllableObject* v = controllable("v");
  // "inactive" while it blows: the body is still in when the rest ends.
  v->changestate("inactive");
  run("v", 36, 0.1f);
  EXPECT_EQ(v->getstate(), "active");
  EXPECT_EQ(entries("v"), 1);
  // An unhide during the rest puts it back early; the rest's end adds nothing.
  run("v", 33, 0.1f);
  ASSERT_EQ(v->getstate(), "inactive");
  EXPECT_EQ(entries("v"), 0);
  v->unhide();
  EXPECT_EQ(entries("v"), 1);
  run("v", 36, 0.1f);
  EXPECT_EQ(v->getstate(), "active");
  EXPECT_EQ(entries("v"), 1);
  // "idle" during the rest leaves it out.
  run("v", 33, 0.1f);
  v->changestate("idle");
  run("v", 50, 0.1f);
  EXPECT_EQ(entries("v"), 0);
}

TEST_F(Hazards, PowerUpsAndPowerDownsAreNumberedInTheirLevelAndStayTouchable) {
  for (int load = 0; load < 2; ++load) {
    loadscene(placed("u0", 0, 0, 0, controller("type=\"powerup\""), true) +
              placed("d0", 5, 0, 0, controller("type=\"powerdown\""), true) +
              placed("u1", 1, 0, 0, controller("type=\"powerup\""), true) +
              placed("u2", 2, 0, 0, controller("type=\"powerup\""), true) + placed("u3", 3, 0, 0, "", true));
    const char* pickups[] = {"u0", "u1", "u2"};
    for (int n = 0; n < 3; ++n) {
      auto* up = static_cast<aic_powerup*>(controllable(pickups[n])->getcontroller());
      EXPECT_EQ(up->index, n) << load;
      for (int i = 0; i < 4; ++i) {
        ASSERT_NE(up->systems[i], nullptr);
        EXPECT_EQ(up->systems[i]->name, "powerup" + std::to_string(n) + "_" + std::to_string(i + 1));
        EXPECT_EQ(up->systems[i]->origin, controllable(pickups[n])->position);
      }
      EXPECT_FALSE(controllable(pickups[n])->isvisible());
    }
    auto* down = static_cast<aic_powerdown*>(controllable("d0")->getcontroller());
    EXPECT_EQ(down->systems[0]->name, "powerdown0_1");
    EXPECT_EQ(down->systems[1]->name, "powerdown0_2");
    EXPECT_TRUE(down->systems[1]->emitting);
    // One made by a script after the load takes the next number and is hidden
    // by its visible flag alone: its body stays in the world to be touched.
    CGameWorld::getinstance().addtophysics(object("u3")->getbody(), 1, -1);
    setcontroller("u3", "powerup", 0, 0, "none");
    EXPECT_EQ(static_cast<aic_powerup*>(controllable("u3")->getcontroller())->systems[0]->name, "powerup3_1");
    EXPECT_TRUE(controllable("u3")->isbodyinworld());
    EXPECT_FALSE(controllable("u3")->isvisible());
    CGameWorld::getinstance().removefromphysics(object("u3")->getbody());
  }
}

TEST_F(Hazards, ATakenPowerUpBurstsAndIsBackInIdleByTheNextFrame) {
  loadscene(placed("u", 0, 0, 0, controller("type=\"powerup\"")) + placed("d", 1, 0, 0, controller("type=\"powerdown\"")));
  auto* up = static_cast<aic_powerup*>(controllable("u")->getcontroller());
  // A restart switches a system's emission on: the glow's is, the burst's not yet.
  EXPECT_TRUE(up->systems[0]->emitting);
  EXPECT_FALSE(up->systems[3]->emitting);
  for (int take = 1; take <= 2; ++take) {
    up->systems[3]->emitting = false;
    controllable("u")->changestate("inactive");
    EXPECT_TRUE(up->systems[3]->emitting) << take;
    run("u", 1, 0.02f);
    EXPECT_EQ(up->getstate(), "idle");
  }
  auto* down = static_cast<aic_powerdown*>(controllable("d")->getcontroller());
  controllable("d")->changestate("inactive");
  EXPECT_FALSE(down->systems[0]->emitting);
  EXPECT_FALSE(down->systems[1]->emitting);
  controllable("d")->changestate("active");
  EXPECT_TRUE(down->systems[0]->emitting);
}

TEST_F(Hazards, ThePreparedMarkerCreepsATenthAFrameWhileLeftShiftIsHeld) {
  loadscene(placed("t", 0, 0, 0, controller("type=\"teleport\"")));
  controllable("t")->changestate("prepared");
  run("t", 10, 0.1f);
  EXPECT_EQ(controllable("t")->position.x, 0);
  testing_setkey(0xA0, true);
  run("t", 60, 1.0f / 60);
  EXPECT_NEAR(controllable("t")->position.x, 6, 1e-4f);
  run("t", 30, 1.0f / 30);
  EXPECT_NEAR(controllable("t")->position.x, 9, 1e-4f);
  controllable("t")->changestate("idle");
  run("t", 5, 0.1f);
  testing_clearkeys();
  EXPECT_NEAR(controllable("t")->position.x, 9, 1e-4f);
}

TEST_F(Hazards, TheLavaTakesItsBodyOutOfTheWorldOnlyWhileItIsInAndBobsWithoutIt) {
  loadscene(placed("l", 0, 0, 0, controller("type=\"lava\""), true));
  // Put in after its init took it out (as a script's unhide would): the next "up" frame takes it out once.
  CGameWorld::getinstance().addtophysics(controllable("l")->getbody(), 1, -1);
  ASSERT_EQ(entries("l"), 1);
  run("l", 1, 0.1f);
  EXPECT_EQ(entries("l"), 0);
  // Every further frame finds it out and leaves the world as it is.
  const int others = physics->getNumCollisionObjects();
  run("l", 100, 0.1f);
  EXPECT_EQ(physics->getNumCollisionObjects(), others);
  // Steps of 0.05: 20 up and a turning frame, 20 down and a turning frame,
  // twice in 84 frames; the other 17 of the 101 rise 0.85.
  EXPECT_EQ(controllable("l")->getstate(), "up");
  EXPECT_NEAR(controllable("l")->position.y, 0.85f, 1e-3f);
}
