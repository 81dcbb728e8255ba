// The animated props: gears, helices with their lamps, the swinging lamp, the
// energy ball, the arms and the blade on its path, over the edge cases of
// their speeds, limits and paths.
#include <cmath>
#include <map>

#include "core/crand.h"
#include "mechanisms/aic_arm.h"
#include "mechanisms/aic_blade.h"
#include "mechanisms/aic_lamp.h"
#include "tests/mechanisms/mechanismfixture.h"
#include "world/tracker.h"

namespace {

class AnimatedProps : public MechanismFixture {
 protected:
  static std::string path(const std::string& name, const std::string& knots) {
    return "<tracker name=\"" + name + "\">" + knots + "</tracker>";
  }
  static std::string knot(float x, float z) {
    return "<knot x=\"" + std::to_string(x) + "\" y=\"0\" z=\"" + std::to_string(z) + "\"/>";
  }
};

}  // namespace

TEST_F(AnimatedProps, GearsTurnInPlaceByTheirSpeedEitherWayAndNotAtAll) {
  struct Case {
    const char* speed;
    const char* state;
    float yaw;  // after 10 frames of 0.05 s
  };
  const Case cases[] = {
      {"2", "spinningleft", 1.0f}, {"2", "spinningright", -1.0f}, {"2", "stopped", 0},
      {"0", "spinningleft", 0},    {"0", "spinningright", 0},
  };
  int i = 0;
  std::string elements;
  for (const Case& c : cases)
    elements += placed("g" + std::to_string(i++), 1, 2, 3, controller(std::string("type=\"gear\" rot_speed=\"") + c.speed + "\""), true);
  loadscene(elements);
  i = 0;
  for (const Case& c : cases) {
    const std::string name = "g" + std::to_string(i++);
    controllable(name)->changestate(c.state);
    run(name, 10, 0.05f);
    EXPECT_NEAR(controllable(name)->yaw, c.yaw, 1e-4f) << c.speed << " " << c.state;
    EXPECT_EQ(controllable(name)->position, D3DXVECTOR3(1, 2, 3));
  }
}

TEST_F(AnimatedProps, AStoppedHelixStopsTurningButSetsItsLampSwinging) {
  loadscene(placed("h", 0, 5, 0, controller("type=\"helixandlamp\" rot_speed=\"1\"")) +
            placed("h-lamp", 0, 3, 0, controller("type=\"lamp\"")) + placed("h-lamp-disk00", 0, 2.5f, 0) +
            placed("h-lamp-disk01", 0, 2.4f, 0) + placed("h-lamp-disk02", 0, 2.3f, 0) +
            placed("h-lamp-spheres", 0, 2, 0, controller("type=\"energyball\" rot_speed=\"1\"")) +
            placed("h-lamp-spheres-sphere00", 0.5f, 2, 0) + placed("h-lamp-spheres-sphere01", -0.5f, 2, 0));
  controllable("h")->changestate("rotatingleft");
  run("h", 10, 0.1f);
  EXPECT_NEAR(controllable("h")->yaw, 1.0f, 1e-4f);
  EXPECT_NEAR(controllable("h-lamp")->yaw, 1.0f, 1e-4f);
  EXPECT_EQ(controllable("h-lamp")->getstate(), "moving");
  // The lamp's change sent its spheres going.
  EXPECT_EQ(controllable("h-lamp-spheres")->getstate(), "startmoving");

  controllable("h-lamp")->changestate("stopped");
  controllable("h")->changestate("stopped");
  run("h", 10, 0.1f);
  EXPECT_NEAR(controllable("h")->yaw, 1.0f, 1e-4f);
  EXPECT_EQ(controllable("h-lamp")->getstate(), "moving");
}

TEST_F(AnimatedProps, ASubObjectThatCannotTakeItsCommandsCountsAsMissingReportedOnce) {
  // The helix's lamp is a gear, which has no "moving".
  loadscene(placed("h", 0, 5, 0, controller("type=\"helixandlamp\" rot_speed=\"1\"")) +
            placed("h-lamp", 0, 3, 0, controller("type=\"gear\" rot_speed=\"1\"")));
  clearlines();
  controllable("h")->changestate("rotatingleft");
  controllable("h")->changestate("rotatingright");
  run("h", 5, 0.1f);
  EXPECT_EQ(lines(), (std::vector<std::string>{"<FAILED> The controller of 'h' finds no 'h-lamp'",
                                               "<OK> Changed 'h' controller's state to 'rotatingleft'",
                                               "<OK> Changed 'h' controller's state to 'rotatingright'"}));
  EXPECT_EQ(controllable("h-lamp")->getstate(), "stopped");
  EXPECT_NEAR(controllable("h-lamp")->yaw, 0, 1e-6f);
}

TEST_F(AnimatedProps, AnEnergyBallTakesItsWayFromTheSignOfItsSpeed) {
  const std::pair<const char*, const char*> cases[] = {{"2", "rotatingleft"}, {"-1.5", "rotatingright"}, {"0", "startmoving"}};
  std::string elements;
  for (const auto& c : cases) {
    const std::string name = std::string("b") + c.first;
    elements += placed(name, 0, 0, 0, controller(std::string("type=\"energyball\" rot_speed=\"") + c.first + "\"")) +
                placed(name + "-sphere00", 1, 0, 0) + placed(name + "-sphere01", 0, 1, 0);
  }
  loadscene(elements);
  for (const auto& c : cases) {
    const std::string name = std::string("b") + c.first;
    controllable(name)->changestate("startmoving");
    run(name, 3, 0.1f);
    EXPECT_EQ(controllable(name)->getstate(), c.second) << c.first;
  }
  // Turning left, sphere00 circles the ball's up axis at 1.5 per second: two frames ran.
  const D3DXVECTOR3 s = object("b2-sphere00")->position;
  EXPECT_NEAR(std::atan2(-s.z, s.x), 0.3f, 1e-3f);
  EXPECT_NEAR(s.y, 0, 1e-5f);
}

TEST_F(AnimatedProps, TheLampSwingsBothWaysWithinNineDegreesOfItsRest) {
  loadscene(placed("lamp", 0, 0, 0, controller("type=\"lamp\"")));
  csrand(7);
  auto* lamp = static_cast<aic_lamp*>(controllable("lamp")->getcontroller());
  controllable("lamp")->changestate("moving");
  const D3DXVECTOR3 pivot(0, 3, 0);
  float lowest = 0, highest = 0;
  int reversals = 0, sign = lamp->sign;
  for (int frame = 0; frame < 3000; ++frame) {
    run("lamp", 1, 0.02f);
    const D3DXVECTOR3 arm = controllable("lamp")->position - pivot;
    // The angle from hanging straight down, about the x axis.
    const float angle = std::atan2(arm.z, -arm.y);
    lowest = std::min(lowest, angle);
    highest = std::max(highest, angle);
    EXPECT_LE(lamp->swung, 9 * 0.017453292f + 0.002f);
    if (lamp->sign != sign) ++reversals, sign = lamp->sign;
  }
  EXPECT_GT(reversals, 4);
  EXPECT_GT(highest, 0.01f);
  EXPECT_LT(lowest, -0.01f);
  // Each swing starts where the last ended, so the lamp drifts no further than
  // its widest limit from rest on either side.
  EXPECT_LT(highest, 2 * 9 * 0.017453292f);
  EXPECT_GT(lowest, -2 * 9 * 0.017453292f);
}

TEST_F(AnimatedProps, ArmsAlternateOutAndBackOnEachAxisWhateverTheDraws) {
  loadscene(placed("arm", 0, 0, 0, controller("type=\"arm2\"")) + placed("arm-hand", 1, 2, 0) +
            placed("arm-sphere", 2, 2, 0));
  csrand(3);
  controllable("arm")->changestate("start");
  std::map<char, std::vector<std::string>> swings;
  std::string last = "start";
  for (int frame = 0; frame < 20000; ++frame) {
    run("arm", 1, 0.05f);
    const std::string state = controllable("arm")->getstate();
    if (state != last && state != "start") swings[state.back()].push_back(state);
    last = state;
  }
  for (char axis : {'a', 'b'}) {
    ASSERT_GE(swings[axis].size(), 2u) << axis;
    for (size_t i = 0; i < swings[axis].size(); ++i)
      EXPECT_EQ(swings[axis][i], (i % 2 ? "back" : "move") + std::string(1, axis)) << axis << i;
  }
}

TEST_F(AnimatedProps, TheBladesFirstStartIsDefinedAndAFastPathStillReachesEachKnot) {
  loadscene(path("slow", knot(0, 0) + knot(0, 10) + knot(10, 10)) + path("fast", knot(0, 0) + knot(0, 10) + knot(10, 10)) +
            placed("b1", 0, 0, 0, controller("type=\"blade\" mov_speed=\"5\" rot_speed=\"2\" tracker=\"slow\"")) +
            placed("b2", 0, 0, 0, controller("type=\"blade\" mov_speed=\"1\" rot_speed=\"2\" tracker=\"fast\"")));
  CScriptManager& scripts = CScriptManager::getinstance();
  // 30 units a second, 3 a frame: more than twice the blade's own speed, and
  // the knot at 10 lies between two steps.
  scripts.trackers["fast"]->speed = 30;
  scripts.trackers["slow"]->setknotwait(1, 500);
  for (const char* name : {"b1", "b2"}) controllable(name)->changestate("start");
  auto* blade = static_cast<aic_blade*>(controllable("b1")->getcontroller());
  EXPECT_EQ(blade->waypoint, D3DXVECTOR3(0, 0, 0));
  EXPECT_EQ(blade->lastmovetime, static_cast<uint32_t>(clock));

  // The slow path has no speed of its own: the blade's 5 units a second take
  // it to (0, 0, 10) in two seconds, then it waits half a second.
  run("b1", 21, 0.1f);
  EXPECT_NEAR(controllable("b1")->position.z, 10, 0.5f);
  EXPECT_EQ(scripts.trackers["slow"]->getcurrentindex(), 1);
  run("b1", 4, 0.1f);
  EXPECT_EQ(scripts.trackers["slow"]->getcurrentindex(), 1);
  run("b1", 3, 0.1f);
  EXPECT_EQ(scripts.trackers["slow"]->getcurrentindex(), 2);

  // The fast path reaches the knot at 10 and heads on for the next.
  run("b2", 8, 0.1f);
  EXPECT_EQ(scripts.trackers["fast"]->getcurrentindex(), 2);
  EXPECT_GT(controllable("b2")->position.x, 0);
}

TEST_F(AnimatedProps, ABladeWithoutItsPathIsReportedAtBindingAndStaysPut) {
  loadscene(placed("b", 1, 0, 0, controller("type=\"blade\" mov_speed=\"1\" rot_speed=\"2\" tracker=\"nowhere\"")));
  clearlines();
  controllable("b")->changestate("start");
  run("b", 10, 0.1f);
  EXPECT_EQ(lines().front(), "<FAILED> The controller of 'b' finds no 'nowhere'");
  EXPECT_EQ(controllable("b")->position, D3DXVECTOR3(1, 0, 0));
}
