// Lifts and moving platforms: the elevator's rides of 15, the shuttle's legs,
// the sinking pad, the poison's rise, the self-running bobbing, lava, turning
// and falling platforms, and which of them carry what stands on their bodies.
#include <btBulletDynamicsCommon.h>

#include <cstdlib>

#include "mechanisms/aic_elevator.h"
#include "mechanisms/aic_fallingplat.h"
#include "mechanisms/aic_raising_poison.h"
#include "render/particlesystem.h"
#include "tests/mechanisms/mechanismfixture.h"

namespace {

class Lifts : public MechanismFixture {
 protected:
  static std::string gear(const std::string& name) {
    return placed(name, 0, 0, 0, controller("type=\"gear\" rot_speed=\"1\""));
  }
  static float y(const std::string& name) { return controllable(name)->position.y; }
  // Frames of dt while the object stays in state; how many ran.
  int runwhile(const std::string& name, const std::string& state, float dt, int limit = 2000) {
    // Counts the frame that leaves the state as well, so a turn made in a frame of its own adds
    // one to the steps travelled.
    int frames = 0;
    while (controllable(name)->getstate() == state && frames < limit) {
      run(name, 1, dt);
      ++frames;
    }
    return frames;
  }
};

}  // namespace

TEST_F(Lifts, TheElevatorRidesFifteenPerCommandFromWhereverItIsWithOrWithoutItsSystems) {
  // The second round leaves the particle attribute out, so the rides must also work with a null
  // system.
  for (bool systems : {true, false}) {
    std::string elements, attributes = "type=\"elevator\" mov_speed=\"4\"";
    if (systems) {
      elements += "<particle_system name=\"ps1\" type=\"dust\" start_point=\"0 0 0\" direction=\"0 1 0\"/>";
      attributes += " particle_system=\"ps1\"";
    }
    for (int i = 1; i <= 4; ++i) elements += gear("e-gear" + std::to_string(i));
    loadscene(elements + placed("e", 0, 1, 0, controller(attributes), true));
    auto* lift = static_cast<aic_elevator*>(controllable("e")->getcontroller());
    EXPECT_EQ(lift->getstate(), "idledown");
    EXPECT_EQ(lift->systems[0] != nullptr, systems);
    // Each ride is 15 from where the lift stands, 1 to 16 to 31. A step at dt 0.07 is 0.28 and 15
    // is no multiple of it, so landing within 1e-4 means the last step is cut short.
    for (float expected : {16.0f, 31.0f}) {
      controllable("e")->changestate("up");
      EXPECT_EQ(controllable("e-gear1")->getstate(), "spinningright");
      EXPECT_EQ(controllable("e-gear2")->getstate(), "spinningleft");
      runwhile("e", "up", 0.07f);
      EXPECT_EQ(lift->getstate(), "idleup");
      EXPECT_NEAR(y("e"), expected, 1e-4f);
      // The gears were placed at 0 and the lift at 1, so a gear that rides along stays 1 below it.
      EXPECT_NEAR(y("e-gear4"), expected - 1, 1e-4f);
      EXPECT_EQ(controllable("e-gear1")->getstate(), "stopped");
    }
    // The system started at 0 and has gone up two rides of 15; it is read before the ride down.
    if (systems) EXPECT_NEAR(lift->systems[0]->origin.y, 30, 1e-4f);
    // Down takes off one ride only, 31 to 16, so "idledown" does not mean the height the lift was
    // loaded at.
    controllable("e")->changestate("down");
    runwhile("e", "down", 0.07f);
    EXPECT_EQ(lift->getstate(), "idledown");
    EXPECT_NEAR(y("e"), 16, 1e-4f);
  }
}

TEST_F(Lifts, TheShuttleGoesEightPointFourEachWayUntilToldToStop) {
  loadscene(gear("s-gear") + placed("s", 0, 0, 0, controller("type=\"platformhands\" mov_speed=\"2\""), true));
  EXPECT_EQ(controllable("s")->getstate(), "idleup");
  controllable("s")->changestate("up");
  EXPECT_EQ(controllable("s-gear")->getstate(), "spinningright");
  // 8.4 is 42 steps of 0.2, but the rounded sum may fall just short and take one step more, so the
  // end is checked as a range.
  runwhile("s", "up", 0.1f);
  // Past 8.4 by less than one step of 0.2.
  EXPECT_GE(y("s"), 8.4f - 1e-4f);
  EXPECT_LT(y("s"), 8.6f + 1e-4f);
  EXPECT_EQ(controllable("s")->getstate(), "down");
  EXPECT_EQ(controllable("s-gear")->getstate(), "spinningleft");
  runwhile("s", "down", 0.1f);
  // The way down takes steps of the same size as the way up, so the overshoot cancels and the
  // shuttle is back at 0.
  EXPECT_NEAR(y("s"), 0, 1e-4f);
  EXPECT_EQ(controllable("s")->getstate(), "up");
  run("s", 5, 0.1f);
  controllable("s")->changestate("idledown");
  const float stoppedat = y("s");
  run("s", 5, 0.1f);
  EXPECT_EQ(y("s"), stoppedat);
  EXPECT_EQ(controllable("s-gear")->getstate(), "stopped");
}

TEST_F(Lifts, TheSinkingPadGoesDownOnceWithItsSwitch) {
  // The switch's name is "Switch" plus the pad's name, and it is made of three objects that have
  // to sink together with the pad.
  loadscene(placed("Switchp", 2, 1, 0, controller("type=\"lever\"")) + placed("Switchp-lever", 2, 1.5f, 0) +
            placed("Switchp-handle", 2, 2, 0) + placed("p", 0, 0, 0, controller("type=\"platform_lever\" mov_speed=\"2\""), true));
  controllable("p")->changestate("down");
  runwhile("p", "down", 0.1f);
  EXPECT_EQ(controllable("p")->getstate(), "idledown");
  // Whole steps while it has gone no further than 15.6: 79 steps of 0.2.
  EXPECT_NEAR(y("p"), -15.8f, 1e-3f);
  EXPECT_NEAR(y("Switchp"), 1 - 15.8f, 1e-3f);
  EXPECT_NEAR(object("Switchp-handle")->position.y, 2 - 15.8f, 1e-3f);
  // A second "down" finds the travel done.
  controllable("p")->changestate("down");
  run("p", 1, 0.1f);
  EXPECT_EQ(controllable("p")->getstate(), "idledown");
  EXPECT_NEAR(y("p"), -15.8f, 1e-3f);
}

TEST_F(Lifts, ThePoisonRisesOnceToTheTopAndARaiseThereMovesNothing) {
  loadscene(placed("poison", 0, -1, 0, controller("type=\"raising_poison\" mov_speed=\"50\""), true));
  auto* poison = static_cast<aic_raising_poison*>(controllable("poison")->getcontroller());
  controllable("poison")->changestate("raise");
  // 50 a second at dt 0.1 is 5 a frame, so from -1 the 28 steps add 140 and end at 139.
  runwhile("poison", "raise", 0.1f);
  EXPECT_EQ(poison->getstate(), "idletop");
  EXPECT_NEAR(y("poison"), 139, 1e-3f);  // 28 steps of 5
  controllable("poison")->changestate("raise");
  run("poison", 1, 0.1f);
  EXPECT_EQ(poison->getstate(), "idletop");
  EXPECT_NEAR(y("poison"), 139, 1e-3f);
  // "idlebottom" counts the rise from zero again, where it is.
  controllable("poison")->changestate("idlebottom");
  EXPECT_EQ(poison->risen, 0);
  EXPECT_NEAR(y("poison"), 139, 1e-3f);
}

TEST_F(Lifts, OnlyPlatformsThatMoveTheirBodiesCarryWhatStandsOnThem) {
  struct Case {
    const char* type;
    bool bodymoves;
  };
  const Case cases[] = {{"updown", false}, {"fallingplat", false}, {"lava", false},
                        {"sideplatform", true}, {"elevator", true}};
  for (const Case& c : cases) {
    loadscene(placed("m", 0, 0, 0, controller(std::string("type=\"") + c.type + "\" mov_speed=\"2\""), true));
    // The elevator rests until it is told to move; the others set off by themselves once loaded.
    if (std::string(c.type) == "elevator") controllable("m")->changestate("up");
    const btVector3 bodyat = controllable("m")->getbody()->getWorldTransform().getOrigin();
    const D3DXVECTOR3 at = controllable("m")->position;
    const float yaw = controllable("m")->yaw;
    run("m", 2, 0.1f);  // the falling platform would swing back on a third
    // Without this check a platform that stood still would pass the rows that expect no body
    // movement. Yaw counts too, because the side platform starts by turning on the spot.
    const bool placementmoved = controllable("m")->position != at || controllable("m")->yaw != yaw;
    EXPECT_TRUE(placementmoved) << c.type;
    // A turn leaves the body's origin where it is, so the recorded yaw change has to count as
    // movement here.
    const bool bodymoved = controllable("m")->getbody()->getWorldTransform().getOrigin() != bodyat ||
                           controllable("m")->lastyawchange != 0;
    EXPECT_EQ(bodymoved, c.bodymoves) << c.type;
    const bool carries = controllable("m")->lastdisplacement != D3DXVECTOR3(0, 0, 0) ||
                         controllable("m")->lastyawchange != 0;
    EXPECT_EQ(carries, c.bodymoves) << c.type;
  }
}

TEST_F(Lifts, TheBobbingPlatformTurnsRoundAtTwelveEachWay) {
  loadscene(placed("b", 0, 0, 0, controller("type=\"updown\"")));
  EXPECT_EQ(runwhile("b", "up", 0.5f), 17);  // 16 steps of 0.75, then the turn
  EXPECT_NEAR(y("b"), 12, 1e-4f);
  runwhile("b", "down", 0.5f);
  EXPECT_NEAR(y("b"), 0, 1e-4f);
  controllable("b")->changestate("idle");
  run("b", 3, 0.5f);
  EXPECT_NEAR(y("b"), 0, 1e-4f);
}

TEST_F(Lifts, ATurningPlatformToldLeftAfterTenSecondsOfTurningStopsAtOnce) {
  loadscene(placed("t", 0, 0, 0, controller("type=\"sideplatform\"")) +
            placed("u", 0, 0, 5, controller("type=\"sideplatform\"")));
  // Turning adds to the same count that limits the slide, 0.5 a second, so "left" finds its 5
  // already used up and goes idle without moving.
  run("t", 100, 0.1f);  // 10 s: moved reaches 5
  controllable("t")->changestate("left");
  run("t", 1, 0.1f);
  EXPECT_EQ(controllable("t")->getstate(), "idle");
  EXPECT_NEAR(controllable("t")->position.x, 0, 1e-5f);
  // Straight from the start it slides 5 towards -x.
  controllable("u")->changestate("left");
  runwhile("u", "left", 0.1f);
  // 5.1 and not 5: the slide ends after a whole step, with nothing cut off.
  EXPECT_NEAR(controllable("u")->position.x, -5.1f, 1e-3f);
}

TEST_F(Lifts, TheFallingPlatformWobblesTenSecondsThenFallsTwentySixFramesAtFiftyHertz) {
  // The amplitude and the wobble direction are drawn at random, so the seed has to be set before
  // loadscene for a repeatable run.
  srand(7);
  loadscene(placed("f", 0, 0, 0, controller("type=\"fallingplat\""), true));
  auto* plat = static_cast<aic_fallingplat*>(controllable("f")->getcontroller());
  EXPECT_EQ(plat->getstate(), "wobble");
  EXPECT_GE(plat->amplitude, 0.1f);
  EXPECT_LT(plat->amplitude, 0.3f);
  EXPECT_NEAR(D3DXVec3Length(&plat->direction), 1, 1e-5f);
  // 499 frames are 9.98 s; the next one reaches 10 s and starts the fall.
  run("f", 499, 0.02f);
  EXPECT_EQ(plat->getstate(), "wobble");
  // Never further from its place than one amplitude.
  const D3DXVECTOR3 offset = controllable("f")->position;
  EXPECT_LT(D3DXVec3Length(&offset), 0.3f + 0.12f);
  run("f", 1, 0.02f);
  EXPECT_EQ(plat->getstate(), "fall");
  const D3DXVECTOR3 fallfrom = controllable("f")->position;
  int frames = 0;
  D3DXVECTOR3 last = fallfrom;
  // Runs more frames than the fall needs and counts only those that moved the platform, so the
  // count shows where the fall ends: 26 steps of 0.4 make 10.4.
  for (int i = 0; i < 40; ++i) {
    run("f", 1, 0.02f);
    if (controllable("f")->position != last) ++frames;
    last = controllable("f")->position;
  }
  EXPECT_EQ(frames, 26);
  EXPECT_NEAR(plat->moved, 10.4f, 1e-3f);
  // Along its front, which turns with it: a little short of 10.4 in a straight line.
  const D3DXVECTOR3 fallen = last - fallfrom;
  EXPECT_GT(D3DXVec3Length(&fallen), 10);
}

TEST_F(Lifts, AnIdleFallingPlatformStaysAtItsWobbleOffset) {
  srand(3);
  loadscene(placed("f", 0, 0, 0, controller("type=\"fallingplat\"")));
  run("f", 3, 0.02f);
  controllable("f")->changestate("idle");
  const D3DXVECTOR3 at = controllable("f")->position;
  // Without an offset to begin with, the equality below would hold even for a platform that
  // snapped back to its place.
  EXPECT_NE(at, D3DXVECTOR3(0, 0, 0));
  // 12 s, longer than the 10 s wobble, so an idle platform that still counted time would have
  // begun to fall.
  run("f", 600, 0.02f);
  EXPECT_EQ(controllable("f")->position, at);
}

TEST(FallingPlatform, AWobbleOfThreeZerosStandsStillInsteadOfMovingByNoNumbers) {
  struct Case {
    D3DXVECTOR3 drawn;
    D3DXVECTOR3 direction;
  };
  // A zero draw has no length to divide by and must come back as zero; (3, 4, 0) has length 5 and
  // becomes (0.6, 0.8, 0).
  const Case cases[] = {{D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 0)}, {D3DXVECTOR3(3, 4, 0), D3DXVECTOR3(0.6f, 0.8f, 0)}};
  for (const Case& c : cases) {
    const D3DXVECTOR3 d = aic_fallingplat::wobbledirection(c.drawn.x, c.drawn.y, c.drawn.z);
    EXPECT_NEAR(d.x, c.direction.x, 1e-6f);
    EXPECT_NEAR(d.y, c.direction.y, 1e-6f);
    EXPECT_NEAR(d.z, c.direction.z, 1e-6f);
  }
}
