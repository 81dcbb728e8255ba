// The rotating platform: the quarter turn's exact end and frame count, the
// turning moves and their first held turn, the lowering and raising by 20,
// the way back to the starting height and yaw.
#include <cmath>

#include "mechanisms/aic_rotatingplat.h"
#include "tests/mechanisms/mechanismfixture.h"

namespace {

constexpr float QUARTER = 1.5707964f;

class RotatingPlatform : public MechanismFixture {
 protected:
  void loadplatform(float rot, float mov) {
    loadscene(placed("r-gear0", 2, 0, 0, controller("type=\"gear\" rot_speed=\"1\"")) +
              placed("r-gear1", -2, 0, 0, controller("type=\"gear\" rot_speed=\"1\"")) + placed("r-pillar", 0, -1, 0) +
              placed("r", 0, 0, 0,
                     controller("type=\"rotatingplat\" rot_speed=\"" + std::to_string(rot) + "\" mov_speed=\"" +
                                std::to_string(mov) + "\""),
                     true));
  }
  static ControllableObject* plat() { return controllable("r"); }
  int runwhile(const std::string& state, float dt, int limit = 5000) {
    int frames = 0;
    while (plat()->getstate() == state && frames < limit) {
      run("r", 1, dt);
      ++frames;
    }
    return frames;
  }
};

}  // namespace

TEST_F(RotatingPlatform, AQuarterTurnEndsExactlyOnARightAngleAtEitherSignOfSpeed) {
  for (float speed : {2.0f, -2.0f}) {
    loadplatform(speed, 1);
    EXPECT_EQ(plat()->getstate(), "stoppedtotally");
    plat()->changestate("rotateleft");
    EXPECT_EQ(controllable("r-gear0")->getstate(), "spinningleft");
    // 7 steps of 0.2 and one of about 0.17, the change on the 9th frame.
    EXPECT_EQ(runwhile("rotateleft", 0.1f), 9) << speed;
    EXPECT_EQ(plat()->getstate(), "stoppedstandard");
    EXPECT_FLOAT_EQ(plat()->yaw, QUARTER) << speed;
    EXPECT_EQ(controllable("r-gear0")->getstate(), "stopped");
    // The gear went round the platform's axis with it.
    EXPECT_NEAR(controllable("r-gear0")->position.x, 0, 1e-5f);
    EXPECT_NEAR(std::fabs(controllable("r-gear0")->position.z), 2, 1e-5f);
    // A second later the next quarter turn starts, on its own.
    run("r", 9, 0.1f);
    EXPECT_EQ(plat()->getstate(), "stoppedstandard");
    run("r", 2, 0.1f);
    EXPECT_EQ(plat()->getstate(), "rotateleft");
  }
}

TEST_F(RotatingPlatform, TurningMovesGoAlternatelyUpAndDownAndTheFirstRightTurnHoldsItsHeight) {
  loadplatform(1, 2);
  plat()->changestate("rotaterightandmove");
  runwhile("rotaterightandmove", 0.1f);
  EXPECT_EQ(plat()->getstate(), "stoppedmoving");
  EXPECT_FLOAT_EQ(plat()->position.y, 0);
  EXPECT_FLOAT_EQ(plat()->yaw, -QUARTER);
  std::vector<float> heights;
  for (int turn = 0; turn < 2; ++turn) {
    runwhile("stoppedmoving", 0.1f);
    EXPECT_EQ(plat()->getstate(), "rotaterightandmove");
    runwhile("rotaterightandmove", 0.1f);
    heights.push_back(plat()->position.y);
  }
  // 16 frames of 0.2 one way, then as many back: the sign flips at every turn start.
  EXPECT_NEAR(std::fabs(heights[0]), 3.2f, 1e-4f);
  EXPECT_NEAR(heights[1], 0, 1e-4f);
  EXPECT_NEAR(object("r-pillar")->position.y, -1 + heights[1], 1e-4f);
}

TEST_F(RotatingPlatform, DisconnectLowersTwentyAtThreeAndConnectRaisesTwentyAtTwiceTheLiftSpeed) {
  loadplatform(1, 5);
  plat()->changestate("disconnect");
  EXPECT_EQ(runwhile("disconnect", 0.1f), 67);  // 20 at 0.3 a frame, the last one clipped
  EXPECT_EQ(plat()->getstate(), "disconnected");
  EXPECT_NEAR(plat()->position.y, -20, 1e-4f);
  EXPECT_NEAR(object("r-pillar")->position.y, -21, 1e-4f);
  EXPECT_NEAR(controllable("r-gear1")->position.y, -20, 1e-4f);
  plat()->changestate("connect");
  runwhile("connect", 0.1f);
  EXPECT_EQ(plat()->getstate(), "stoppedstandard");
  EXPECT_NEAR(plat()->position.y, 0, 1e-4f);
}

TEST_F(RotatingPlatform, AResetBringsItBackToItsStartingHeightFromBelowInTwoPasses) {
  loadplatform(1, 2);
  plat()->changestate("disconnect");
  runwhile("disconnect", 0.1f);
  plat()->changestate("reset");
  run("r", 1, 0.1f);
  EXPECT_EQ(plat()->getstate(), "resetelevation");
  runwhile("resetelevation", 0.1f);
  EXPECT_EQ(plat()->getstate(), "disconnected");
  // Two passes, the second measuring the height anew.
  const std::vector<std::string>& left = plat()->getcontroller()->getpreviousstates();
  ASSERT_GE(left.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(left.end() - 3, left.end()),
            (std::vector<std::string>{"reset", "resetelevation", "resetelevation"}));
  EXPECT_NEAR(plat()->position.y, 0, 0.2f + 1e-4f);
  EXPECT_NEAR(object("r-pillar")->position.y, plat()->position.y - 1, 1e-4f);
}

TEST_F(RotatingPlatform, AResetOfTheRotationTurnsBackToTheStartingYawAndWaits) {
  loadplatform(3, 1);
  plat()->changestate("rotateleft");
  run("r", 3, 0.1f);
  ASSERT_GT(plat()->yaw, 0.5f);
  plat()->changestate("resetrotation");
  run("r", 1, 0.1f);
  EXPECT_NEAR(plat()->yaw, 0, 1e-5f);
  EXPECT_NEAR(controllable("r-gear0")->position.x, 2, 1e-4f);
  EXPECT_EQ(plat()->getstate(), "stoppedtotally");
  run("r", 30, 0.1f);
  EXPECT_NEAR(plat()->yaw, 0, 1e-5f);
}
