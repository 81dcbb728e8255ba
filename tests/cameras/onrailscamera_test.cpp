#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "cameras/onrailscamera.h"
#include "tests/cameras/camerafixture.h"
#include "world/tracker.h"

namespace {

constexpr float dt = 0.1f;

bool finite(const D3DXVECTOR3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// Camera 5 made current with the player's input kept, as scripts select it.
class OnrailsCamera : public CameraFixture {
 protected:
  void SetUp() override {
    CameraFixture::SetUp();
    rails = cameras().getonrailscamera();
    cameras().changecamera(CAMERA_ONRAILS, true);
    rails->setlookat(D3DXVECTOR3(0, 5, -30), D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 1, 0));
    for (const D3DXVECTOR3& k : {D3DXVECTOR3(0, 0, 20), D3DXVECTOR3(10, 0, 20), D3DXVECTOR3(10, 0, 30)}) path.addknot(k);
  }
  // Runs the manager's frames while the rails stay current, at most the given number.
  // lasteye is the eye of the last frame the rails were still current after.
  int runwhilecurrent(int frames) {
    int n = 0;
    while (n < frames && cameras().getcurrentid() == CAMERA_ONRAILS) {
      lasteye = rails->eye;
      frame(dt);
      ++n;
    }
    return n;
  }

  CameraOnrails* rails = nullptr;
  // A named path: it has no speed of its own, so the camera's base speed applies.
  TTracker path{"rails"};
  D3DXVECTOR3 lasteye;
};

TEST_F(OnrailsCamera, EyeJumpsToTheFirstKnotThenGlidesAtTheBaseSpeed) {
  rails->seteyetracker(&path, false);
  EXPECT_EQ(path.getcurrentindex(), 0);
  frame(dt);
  EXPECT_EQ(rails->eye, D3DXVECTOR3(0, 0, 20));
  frame(dt);  // at the knot, no wait: the path moves on to knot 1
  EXPECT_EQ(path.getcurrentindex(), 1);
  frame(dt);
  EXPECT_NEAR(rails->eye.x, 4 * dt, 1e-5);
  frame(dt);
  EXPECT_NEAR(rails->eye.x, 8 * dt, 1e-5);
  EXPECT_EQ(rails->target, D3DXVECTOR3(0, 0, 0));
}

TEST_F(OnrailsCamera, AKnotsOwnSpeedOrThePathsSpeedGoesBeforeTheBaseSpeed) {
  path.setknotspeed(1, 20);
  rails->seteyetracker(&path, false);
  for (int i = 0; i < 3; ++i) frame(dt);
  EXPECT_NEAR(rails->eye.x, 20 * dt, 1e-5);

  // A path made by the scene loader carries a speed of 5 of its own.
  TTracker scenepath;
  scenepath.addknot(D3DXVECTOR3(0, 0, 20));
  scenepath.addknot(D3DXVECTOR3(10, 0, 20));
  rails->seteyetracker(&scenepath, false);
  for (int i = 0; i < 3; ++i) frame(dt);
  EXPECT_NEAR(rails->eye.x, 5 * dt, 1e-5);
}

TEST_F(OnrailsCamera, AKnotsWaitHoldsTheEyeThere) {
  path.setknotwait(0, 2000);
  rails->seteyetracker(&path, false);
  frame(dt);  // jump to knot 0
  const uint64_t reached = now + 100;
  while (now + 100 < reached + 2000) {
    frame(dt);
    ASSERT_EQ(rails->eye, D3DXVECTOR3(0, 0, 20)) << now - reached << " ms into the wait";
    ASSERT_EQ(path.getcurrentindex(), 0);
  }
  frame(dt);
  EXPECT_EQ(path.getcurrentindex(), 1);
  frame(dt);
  EXPECT_GT(rails->eye.x, 0);
}

TEST_F(OnrailsCamera, AtThePathsEndItHandsBackToTheFreeCamera) {
  rails->seteyetracker(&path, false);
  const int frames = runwhilecurrent(1000);
  EXPECT_LT(frames, 1000);
  EXPECT_EQ(cameras().getcurrentid(), CAMERA_FREE);
  EXPECT_FALSE(rails->eyerail.trackeron);
  EXPECT_TRUE(input->inputenabled);
  // It reached the last knot on the way.
  EXPECT_NEAR(lasteye.x, 10, 0.6f);
  EXPECT_NEAR(lasteye.z, 30, 0.6f);
}

TEST_F(OnrailsCamera, HoldingAcceptOrPauseLeavesAtOnce) {
  for (int action : {ACTION_ACCEPT, ACTION_PAUSE}) {
    cameras().changecamera(CAMERA_ONRAILS, true);
    path.setcurrentindex(-1);
    rails->seteyetracker(&path, false);
    input->keyboard[action].current = true;
    frame(dt);
    EXPECT_EQ(cameras().getcurrentid(), CAMERA_FREE) << action;
    input->keyboard[action].current = false;
  }
}

TEST_F(OnrailsCamera, WithoutAnyModeTheNextUpdateLeaves) {
  rails->reset();
  frame(dt);
  EXPECT_EQ(cameras().getcurrentid(), CAMERA_FREE);
}

TEST_F(OnrailsCamera, EyePointFollowsHerForItsDurationSmoothOrNot) {
  heroine().place(D3DXVECTOR3(4, 0, 4), 0);
  rails->seteyepoint(TPointTarget::named("player"), 3000, false);
  frame(dt);
  EXPECT_EQ(rails->eye, D3DXVECTOR3(4, 0, 4));
  heroine().place(D3DXVECTOR3(6, 0, 4), 0);
  frame(dt);
  EXPECT_EQ(rails->eye, D3DXVECTOR3(6, 0, 4));
  const int frames = runwhilecurrent(100);
  // 3 s from the first update; the update after the mode ends hands back.
  EXPECT_NEAR(frames, 30, 1);
  EXPECT_EQ(cameras().getcurrentid(), CAMERA_FREE);

  cameras().changecamera(CAMERA_ONRAILS, true);
  rails->setlookat(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(0, 1, 0));
  heroine().place(D3DXVECTOR3(10, 0, 0), 0);
  rails->seteyepoint(TPointTarget::named("player"), 3000, true);
  frame(dt);
  EXPECT_NEAR(rails->eye.x, 0.5f, 1e-5);  // 5 % of the gap
  frame(dt);
  EXPECT_NEAR(rails->eye.x, 0.5f + 0.05f * 9.5f, 1e-5);
}

TEST_F(OnrailsCamera, APointTargetThatIsRemovedEndsItsMode) {
  std::map<std::string, CEntidad3D> minions;
  minions["minion3"].position = D3DXVECTOR3(7, 1, 7);
  cameras().feeds.findminion = [&](const std::string& name) -> const CEntidad3D* {
    auto it = minions.find(name);
    return it == minions.end() ? nullptr : &it->second;
  };
  rails->setlookpoint(TPointTarget::named("minion3"), 10000, false);
  frame(dt);
  EXPECT_EQ(rails->target, D3DXVECTOR3(7, 1, 7));
  const D3DXVECTOR3 eye = rails->eye;
  minions.clear();
  frame(dt);
  EXPECT_FALSE(rails->lookrail.pointon);
  EXPECT_EQ(rails->target, D3DXVECTOR3(7, 1, 7));
  EXPECT_EQ(rails->eye, eye);
  frame(dt);
  EXPECT_EQ(cameras().getcurrentid(), CAMERA_FREE);
}

TEST_F(OnrailsCamera, EyeOnRailsWhileLookingAtAPointNeverPassesAKnot) {
  heroine().place(D3DXVECTOR3(5, 0, 25), 0);
  path.setknotspeed(1, 1000);  // a step far longer than the gap
  rails->setlookpoint(TPointTarget::named("player"), 100000, false);
  rails->seteyetracker(&path, false);
  frame(dt);
  EXPECT_EQ(rails->eye, D3DXVECTOR3(0, 0, 20));
  EXPECT_EQ(rails->target, D3DXVECTOR3(5, 0, 25));
  frame(dt);  // leaves knot 0
  frame(dt);
  EXPECT_EQ(rails->eye, D3DXVECTOR3(10, 0, 20));
}

TEST_F(OnrailsCamera, BothTrackersKeepTheLookInStepWithTheEye) {
  // The eye runs 10 units along x, the look 20: the look keeps the same share.
  TTracker eyepath, lookpath;
  eyepath.addknot(D3DXVECTOR3(0, 0, 0));
  eyepath.addknot(D3DXVECTOR3(10, 0, 0));
  lookpath.addknot(D3DXVECTOR3(0, 0, 10));
  lookpath.addknot(D3DXVECTOR3(20, 0, 10));
  lookpath.addknot(D3DXVECTOR3(20, 0, 30));
  rails->seteyetracker(&eyepath, false);
  rails->setlooktracker(&lookpath, false);
  frame(dt);
  EXPECT_EQ(rails->eye, D3DXVECTOR3(0, 0, 0));
  EXPECT_EQ(rails->target, D3DXVECTOR3(0, 0, 10));
  for (int i = 0; i < 20; ++i) {
    frame(dt);
    ASSERT_TRUE(finite(rails->eye) && finite(rails->target));
    const float share = rails->eye.x / 10;
    // The look path is 40 long; 40 x share along it, on its first leg while under 20.
    const float along = 40 * share;
    if (along < 20) EXPECT_NEAR(rails->target.x, along, 1e-3) << "eye at " << rails->eye.x;
    else EXPECT_NEAR(rails->target.z, 10 + along - 20, 1e-3) << "eye at " << rails->eye.x;
  }
  EXPECT_GT(rails->eye.x, 7);
}

TEST_F(OnrailsCamera, AOneKnotOrZeroLengthPathEndsTheModeInsteadOfBreakingTheView) {
  TTracker one, flat, lookpath;
  one.addknot(D3DXVECTOR3(3, 3, 3));
  flat.addknot(D3DXVECTOR3(2, 2, 2));
  flat.addknot(D3DXVECTOR3(2, 2, 2));
  lookpath.addknot(D3DXVECTOR3(0, 0, 10));
  lookpath.addknot(D3DXVECTOR3(20, 0, 10));

  rails->seteyetracker(&one, false);
  rails->setlooktracker(&lookpath, false);
  frame(dt);
  EXPECT_EQ(rails->eye, D3DXVECTOR3(3, 3, 3));
  frame(dt);
  EXPECT_FALSE(rails->eyerail.trackeron || rails->lookrail.trackeron);
  EXPECT_EQ(rails->eye, D3DXVECTOR3(3, 3, 3));
  EXPECT_TRUE(finite(rails->target));
  frame(dt);
  EXPECT_EQ(cameras().getcurrentid(), CAMERA_FREE);

  // A path of no length, with the eye pushed off it (as a shake does).
  cameras().changecamera(CAMERA_ONRAILS, true);
  lookpath.setcurrentindex(-1);
  rails->seteyetracker(&flat, false);
  rails->setlooktracker(&lookpath, false);
  frame(dt);
  rails->setpos(9, 9, 9);
  frame(dt);
  EXPECT_TRUE(finite(rails->eye) && finite(rails->target));
  EXPECT_FALSE(rails->eyerail.trackeron || rails->lookrail.trackeron);

  // An empty path ends its mode at the first update.
  TTracker empty;
  cameras().changecamera(CAMERA_ONRAILS, true);
  rails->setlookat(D3DXVECTOR3(1, 1, 1), D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 1, 0));
  rails->seteyetracker(&empty, false);
  frame(dt);
  EXPECT_EQ(rails->eye, D3DXVECTOR3(1, 1, 1));
  EXPECT_FALSE(rails->eyerail.trackeron);
}

TEST_F(OnrailsCamera, SettingOneModeOfAnEndClearsTheOther) {
  rails->seteyepoint(TPointTarget::named("player"), 1000, true);
  rails->seteyetracker(&path, false);
  EXPECT_TRUE(rails->eyerail.trackeron);
  EXPECT_FALSE(rails->eyerail.pointon);
  EXPECT_FALSE(rails->eyerail.smooth);
  rails->seteyepoint(TPointTarget::named("player"), 1000, true);
  EXPECT_FALSE(rails->eyerail.trackeron);
  EXPECT_TRUE(rails->eyerail.pointon);
  EXPECT_FALSE(rails->eyerail.idle());
}
