// Doors and the hatch: the gate's exact travel both ways, the big door's fast
// close, the gears' directions, door1's and door2's shake and dust at the
// close, and the hatch's whole steps.
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "cameras/cameramanager.h"
#include "mechanisms/aic_door.h"
#include "mechanisms/aic_hatch.h"
#include "render/particlesystem.h"
#include "tests/mechanisms/mechanismfixture.h"

namespace {

// Each test loads one scene and drives it by state names. The parts are found by name: "d" is the
// door, "d-gate" its gate, and a gear is "d" plus its suffix, as in "d-horgear1".
class Doors : public MechanismFixture {
 protected:
  // A door of that type named "d" with its gate at y = 2, the gears of its
  // kind and, when dust is set, three dust systems.
  void loaddoor(const std::string& type, const std::vector<std::string>& gears, bool dust) {
    std::string elements;
    // The frame counts in the tests rest on this speed: a step is 0.2 at dt 0.1 and 0.14 at dt
    // 0.07, three times that when the big door closes.
    std::string attributes = "type=\"" + type + "\" mov_speed=\"2\"";
    if (dust) {
      for (int i = 1; i <= 3; ++i)
        elements += "<particle_system name=\"dust" + std::to_string(i) +
                    "\" type=\"dust\" start_point=\"0 0 0\" direction=\"0 1 0\"/>";
      attributes += " particle_system=\"dust1\" particle_system2=\"dust2\" particle_system3=\"dust3\"";
    }
    for (const std::string& g : gears) elements += placed("d" + g, 0, 4, 0, controller("type=\"gear\" rot_speed=\"1\""));
    elements += placed("d", 0, 4.5f, 0, controller(attributes), true) + placed("d-gate", 0, 2, 0, "", true);
    loadscene(elements);
  }
  static float gatey() { return object("d-gate")->position.y; }
  // Frames until the door leaves the state, at most limit; the count.
  int runwhile(const std::string& state, float dt, int limit = 1000) {
    // The state is read before each frame, so the frame that leaves it is counted, and a door not
    // in the state gives 0 without running. A door that never leaves it gives the limit.
    int frames = 0;
    while (controllable("d")->getstate() == state && frames < limit) {
      run("d", 1, dt);
      ++frames;
    }
    return frames;
  }
};

const std::vector<std::string> DOOR1_GEARS = {"-horgear1", "-horgear2", "-vergear1",
                                              "-vergear2", "-cylinder1", "-cylinder2"};
const std::vector<std::string> DOOR2_GEARS = {"-horgear1", "-horgear2",  "-vergear1", "-vergear2",
                                              "-cylinder1", "-cylinder2", "-topgear"};
const std::vector<std::string> DOORBIG_GEARS = {"-vergear0", "-vergear1", "-vergear2",  "-vergear3",
                                                "-vergear4", "-vergear5", "-cylinder0", "-cylinder1"};

}  // namespace

TEST_F(Doors, EachDoorOpensByItsTravelExactlyAndClosesBackToWhereItStarted) {
  struct Case {
    const char* type;
    const std::vector<std::string>& gears;
    bool dust;
    float travel;
    int openframes;   // at 2 units a second and dt 0.07
    int closeframes;
    const char* closedstate;
  };
  // Each count is the travel divided by the step, rounded up: 5.2 / 0.14 is 37.1, so 38 frames,
  // and the big door closes 11.7 in steps of 0.42, 27.9, so 28. The last step is cut to what is
  // left; 38 whole steps would make 5.32.
  const Case cases[] = {
      {"door1", DOOR1_GEARS, true, 5.2f, 38, 38, "endclosed"},
      {"door2", DOOR2_GEARS, false, 3.6f, 26, 26, "idleclosed"},
      // The big door comes down at three times its speed.
      {"doorbig", DOORBIG_GEARS, true, 11.7f, 84, 28, "idleclosed"},
  };
  for (const Case& c : cases) {
    loaddoor(c.type, c.gears, c.dust);
    EXPECT_EQ(controllable("d")->getstate(), "idleclosed") << c.type;
    // The second cycle starts from the state the first close left, so door1 must also open from
    // "endclosed", and an error in either travel would add up.
    for (int cycle = 0; cycle < 2; ++cycle) {
      controllable("d")->changestate("open");
      EXPECT_EQ(runwhile("open", 0.07f), c.openframes) << c.type;
      EXPECT_EQ(controllable("d")->getstate(), "idleopened") << c.type;
      EXPECT_NEAR(gatey(), 2 + c.travel, 1e-4f) << c.type;
      controllable("d")->changestate("close");
      EXPECT_EQ(runwhile("close", 0.07f), c.closeframes) << c.type;
      EXPECT_EQ(controllable("d")->getstate(), c.closedstate) << c.type;
      EXPECT_NEAR(gatey(), 2, 1e-5f) << c.type << " cycle " << cycle;
    }
    // The gate's body went along.
    EXPECT_NEAR(object("d-gate")->getbody()->getWorldTransform().getOrigin().y(), gatey(), 1e-5f) << c.type;
  }
}

TEST_F(Doors, TheGearsSpinTheirOwnWayWhileTheGateMovesAndStopAtEveryRest) {
  struct Case {
    const char* type;
    const std::vector<std::string>& gears;
    const char* opening;  // L or R per gear
    const char* closing;
  };
  // The letters follow the order of the gear list. For door1 and door2 the closing string is the
  // opening one with L and R swapped; for the big door the six vergears turn right both ways and
  // only the two cylinders swap.
  const Case cases[] = {
      {"door1", DOOR1_GEARS, "RLRLRL", "LRLRLR"},
      {"door2", DOOR2_GEARS, "RLRRRLL", "LRLLLRR"},
      {"doorbig", DOORBIG_GEARS, "RRRRRRRL", "RRRRRRLR"},
  };
  auto states = [](const std::vector<std::string>& gears) {
    std::string seen;
    for (const std::string& g : gears) {
      // A state outside the three gives '?', which matches no expected string.
      const std::string s = controllable("d" + g)->getstate();
      seen += s == "spinningleft" ? 'L' : s == "spinningright" ? 'R' : s == "stopped" ? '-' : '?';
    }
    return seen;
  };
  for (const Case& c : cases) {
    loaddoor(c.type, c.gears, false);
    const std::string still(c.gears.size(), '-');
    controllable("d")->changestate("open");
    // No frame runs between the command and this check, so the door must start its gears in the
    // state change itself, not in its next update.
    EXPECT_EQ(states(c.gears), c.opening) << c.type;
    runwhile("open", 0.1f);
    EXPECT_EQ(states(c.gears), still) << c.type;
    controllable("d")->changestate("close");
    EXPECT_EQ(states(c.gears), c.closing) << c.type;
    runwhile("close", 0.1f);
    EXPECT_EQ(states(c.gears), still) << c.type;
  }
}

TEST_F(Doors, DoorOneAndTwoShutWithAShakeAndDustThatOnlyDoorTwoSwitchesOffAgain) {
  for (const char* type : {"door1", "door2"}) {
    loaddoor(type, std::string(type) == "door1" ? DOOR1_GEARS : DOOR2_GEARS, true);
    auto* door = static_cast<aic_door*>(controllable("d")->getcontroller());
    for (TParticleSystem* d : door->dust) {
      ASSERT_NE(d, nullptr);
      EXPECT_FALSE(d->emitting) << type;  // the hand-over switched them off
    }
    controllable("d")->changestate("open");
    runwhile("open", 0.1f);
    // Both rounds share the camera manager, so without the reset door2 could pass on a shake left
    // by door1.
    CameraManager::getinstance().shakeon = false;
    controllable("d")->changestate("close");
    door->dust[0]->emitting = false;  // a restart switches it on again
    runwhile("close", 0.1f);
    EXPECT_TRUE(CameraManager::getinstance().shakeon) << type;
    EXPECT_FLOAT_EQ(CameraManager::getinstance().shakeduration, 350) << type;
    EXPECT_TRUE(door->dust[0]->emitting) << type;
    run("d", 1, 0.1f);
    // door1 rests in "endclosed", where nothing switches its dust off.
    EXPECT_EQ(door->dust[0]->emitting, std::string(type) == "door1") << type;
  }
}

TEST_F(Doors, ACloseFromHalfOpenMovesTheFullTravelDownFromThere) {
  loaddoor("door2", DOOR2_GEARS, false);
  controllable("d")->changestate("open");
  run("d", 5, 0.1f);  // 1 unit up
  // The close measures its travel from where the gate stands, not from the closed height: from 3
  // it goes down 3.6 to -0.6, below its start at 2.
  controllable("d")->changestate("close");
  runwhile("close", 0.1f);
  EXPECT_NEAR(gatey(), 2 + 1 - 3.6f, 1e-5f);
}

TEST_F(Doors, TheHatchLeavesPassTheirTravelByLessThanAStepAndComeBackAtOneFrameTime) {
  // The hatch lies on its side: its up axis is the world's x axis.
  loadscene("<object name=\"h\" world=\"0 -1 0 1 0 0 0 0 1 0 0 0\">" + controller("type=\"hatch\" mov_speed=\"3\"") +
            "</object>" + placed("h-hatch1", 1, 0, 0, "", true) + placed("h-hatch2", -1, 0, 0, "", true));
  ControllableObject* hatch = controllable("h");
  ASSERT_NEAR(hatch->up.x, 1, 1e-6f);
  // The second opening starts where the first close ended. Opening and closing share one dt,
  // because whole steps cancel out only when they are the same size.
  for (float dt : {0.1f, 0.07f}) {
    hatch->changestate("open");
    int frames = 0;
    while (hatch->getstate() == "open") {
      run("h", 1, dt);
      ++frames;
    }
    EXPECT_EQ(hatch->getstate(), "idleopened");
    const float step = 3 * dt;
    const float opened = object("h-hatch1")->position.x - 1;
    EXPECT_GE(opened, 8) << dt;
    EXPECT_LT(opened, 8 + step) << dt;
    EXPECT_NEAR(object("h-hatch2")->position.x, -1 - opened, 1e-5f) << dt;
    // One frame more than the steps, for the frame that finds the travel done: at dt 0.1 a step is
    // 0.3 and 8 / 0.3 is 26.7, so 27 steps reach 8.1 in 28 frames; at 0.07 it is 39 steps, 8.19
    // and 40 frames.
    EXPECT_EQ(frames, static_cast<int>(std::ceil(8 / step)) + 1) << dt;
    hatch->changestate("close");
    while (hatch->getstate() == "close") run("h", 1, dt);
    EXPECT_EQ(hatch->getstate(), "idleclosed");
    EXPECT_NEAR(object("h-hatch1")->position.x, 1, 1e-4f) << dt;
    EXPECT_NEAR(object("h-hatch2")->position.x, -1, 1e-4f) << dt;
  }
}
