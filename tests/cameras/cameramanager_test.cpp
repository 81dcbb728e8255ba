#include <gtest/gtest.h>

#include <cmath>

#include "cameras/followcamera.h"
#include "tests/cameras/camerafixture.h"

namespace {

// Passing the world's y axis as the up hint also clears any lean that upaux picked up from an
// earlier view.
void pose(GameCamera* c, const D3DXVECTOR3& eye, const D3DXVECTOR3& target) {
  c->setlookat(eye, target, D3DXVECTOR3(0, 1, 0));
}

}  // namespace

using CameraManagerTest = CameraFixture;

TEST_F(CameraManagerTest, InitCreatesThirteenCamerasWithTheirProjections) {
  for (int id = 0; id < CAMERA_COUNT; ++id) {
    GameCamera* c = cameras().getcamera(id);
    ASSERT_NE(c, nullptr) << id;
    // 90 degrees for the on-rails camera, 70 for the others.
    const float fov = id == CAMERA_ONRAILS ? 1.5707964f : 1.2217305f;
    EXPECT_FLOAT_EQ(c->fov, fov) << id;
    EXPECT_FLOAT_EQ(c->aspect, 1024.0f / 768.0f) << id;
    EXPECT_FLOAT_EQ(c->nearplane, 0.3f) << id;
    EXPECT_FLOAT_EQ(c->farplane, 125) << id;
  }
  EXPECT_EQ(cameras().getcurrentid(), CAMERA_FREE);
  EXPECT_EQ(cameras().getfootcamera(), CAMERA_FREE);
  EXPECT_EQ(cameras().getburiedcamera(), CAMERA_BURIED);
  EXPECT_FLOAT_EQ(cameras().getfreecamera()->distance, 5);
}

// The rows run in order on one manager and build on each other. The buried, buried lateral and
// second on-rails cameras leave the foot camera as it was, so CAMERA_LATERAL set by the fourth row
// must still stand after the fifth and sixth.
TEST_F(CameraManagerTest, ChangeCameraKeepsTheFootCameraAndDecidesTheInput) {
  const struct {
    int id;
    bool keepinput;
    int onfoot;
    bool inputenabled;
  } steps[] = {
      {CAMERA_BURIED, false, CAMERA_FREE, false},
      {CAMERA_COMBAT, false, CAMERA_COMBAT, false},
      {CAMERA_FREE, false, CAMERA_FREE, true},
      {CAMERA_LATERAL, true, CAMERA_LATERAL, true},
      {CAMERA_BURIEDLATERAL, false, CAMERA_LATERAL, false},
      {CAMERA_ONRAILS2, true, CAMERA_LATERAL, true},
      {CAMERA_TOUR, false, CAMERA_TOUR, false},
      {CAMERA_DEAD, true, CAMERA_DEAD, true},
  };
  for (const auto& s : steps) {
    cameras().changecamera(s.id, s.keepinput);
    EXPECT_EQ(cameras().getcurrentid(), s.id);
    EXPECT_EQ(cameras().getfootcamera(), s.onfoot) << "after camera " << s.id;
    EXPECT_EQ(input->inputenabled, s.inputenabled) << "after camera " << s.id;
  }
}

TEST_F(CameraManagerTest, TheNewCameraStartsFromTheOldOnesViewAndDerivedUp) {
  GameCamera* old = cameras().getcurrentcamera();
  // Looking down at 45 degrees makes the derived up about (0, 0.71, 0.71), clearly different from
  // the hint (0, 1, 0). With a level view the two would match and the last check could not tell
  // which one was handed over.
  old->setlookat(D3DXVECTOR3(0, 5, -5), D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 1, 0));
  cameras().changecamera(CAMERA_COMBAT, true);
  GameCamera* now = cameras().getcurrentcamera();
  EXPECT_EQ(now, cameras().getcamera(CAMERA_COMBAT));
  EXPECT_EQ(now->eye, old->eye);
  EXPECT_EQ(now->target, old->target);
  EXPECT_EQ(now->upaux, old->up);
  EXPECT_NE(now->upaux, D3DXVECTOR3(0, 1, 0));
}

TEST_F(CameraManagerTest, SwitchingToTheFreeCameraLetsItCloseInAtOnce) {
  // An arbitrary mark: it must survive a switch to another camera and be reset only by the switch
  // to the free one.
  cameras().getfreecamera()->idlestart = 12345;
  cameras().changecamera(CAMERA_COMBAT, true);
  EXPECT_EQ(cameras().getfreecamera()->idlestart, 12345u);
  cameras().changecamera(CAMERA_FREE, true);
  EXPECT_EQ(cameras().getfreecamera()->idlestart, 0u);
}

TEST_F(CameraManagerTest, IdsOutsideTheTableAreRefusedWithAReport) {
  cameras().changecamera(CAMERA_COMBAT, true);
  // One below the table, the first id past its thirteen entries, and one far beyond.
  for (int id : {-1, 13, 100}) {
    cameras().changecamera(id, false);
    EXPECT_EQ(cameras().getcurrentid(), CAMERA_COMBAT);
    EXPECT_EQ(lastline(), "<FAILED> Camera " + std::to_string(id) + " does not exist");
    EXPECT_EQ(console().lines.back().r, 255);
    // The refused call asked for input to be taken away, so this shows that it changed nothing
    // before giving up.
    EXPECT_TRUE(input->inputenabled);
    EXPECT_EQ(cameras().getcamera(id), nullptr);
    cameras().setburiedcamera(id);
    EXPECT_EQ(cameras().getburiedcamera(), CAMERA_BURIED);
  }
}

TEST_F(CameraManagerTest, BuriedCameraSwitchesAtOnceOnlyWhileSheIsBuried) {
  cameras().setburiedcamera(CAMERA_BURIEDLATERAL);
  EXPECT_EQ(cameras().getburiedcamera(), CAMERA_BURIEDLATERAL);
  EXPECT_EQ(cameras().getcurrentid(), CAMERA_FREE);
  // Until here the call only stored the id. With her buried, the same call also changes the
  // current camera, and leaves the player's input on.
  heroine().buried = true;
  cameras().setburiedcamera(CAMERA_BURIED);
  EXPECT_EQ(cameras().getcurrentid(), CAMERA_BURIED);
  EXPECT_TRUE(input->inputenabled);
}

TEST_F(CameraManagerTest, TakeOverCamerasFollowTheCurrentViewExceptFromTheTour) {
  cameras().changecamera(CAMERA_DEAD, true);
  pose(cameras().getcurrentcamera(), D3DXVECTOR3(3, 4, 5), D3DXVECTOR3(0, 0, 0));
  // The copy is made in the manager's update, so one frame must pass before the other cameras show
  // the pose.
  frame(0.016f);
  for (int id : {CAMERA_BURIED, CAMERA_TOUR, CAMERA_ONRAILS}) {
    EXPECT_EQ(cameras().getcamera(id)->eye, D3DXVECTOR3(3, 4, 5)) << id;
    EXPECT_EQ(cameras().getcamera(id)->target, D3DXVECTOR3(0, 0, 0)) << id;
  }
  EXPECT_NE(cameras().getcamera(CAMERA_COMBAT)->eye, D3DXVECTOR3(3, 4, 5));

  // While the tour camera flies, nothing is synced to it.
  cameras().changecamera(CAMERA_TOUR, true);
  // Far from the earlier pose, so a copy made during the tour would show; the old (3, 4, 5) must
  // remain.
  pose(cameras().getcurrentcamera(), D3DXVECTOR3(50, 50, 50), D3DXVECTOR3(50, 50, 60));
  frame(0.016f);
  EXPECT_EQ(cameras().getcamera(CAMERA_BURIED)->eye, D3DXVECTOR3(3, 4, 5));
  EXPECT_EQ(cameras().getcamera(CAMERA_ONRAILS)->eye, D3DXVECTOR3(3, 4, 5));
}

TEST_F(CameraManagerTest, TheFreeCameraRunsEveryFrameAndTwiceWhenCurrent) {
  // One turn of the mouse: the free camera's yaw turns twice as far in a
  // frame in which it is current as in one in which it runs behind the scenes.
  auto turn = [&](int current) {
    // Both runs start from a fresh manager, so the second does not inherit the first one's turn.
    cameras().init();
    cameras().changecamera(current, true);
    CameraFree* free = cameras().getfreecamera();
    pose(free, D3DXVECTOR3(0, 2, -5), D3DXVECTOR3(0, 1.5f, 0));
    free->update(0);  // settle its focus
    // Reads the yaw afresh from the settled eye and target, so the difference below holds the
    // mouse's turn alone.
    pose(free, free->eye, free->target);
    const float before = free->yaw;
    steer(5, 0);
    // Called directly rather than through frame(), so the clock stays on the millisecond of the
    // steering.
    cameras().update(0.01f);
    steer(0, 0);
    // A mouse moving right lowers the yaw; subtracting this way round gives a positive turn.
    return before - free->yaw;
  };
  const float behind = turn(CAMERA_DEAD), current = turn(CAMERA_FREE);
  EXPECT_GT(behind, 0);
  EXPECT_NEAR(current / behind, 2, 0.25f);
}

// A shake over the dead camera, which keeps whatever pose it is given, so the
// eye's offset from where it started is the shake's own travel.
class CameraShake : public CameraFixture {
 protected:
  // The base set-up must come first, since it creates the cameras that are switched and posed
  // here.
  void SetUp() override {
    CameraFixture::SetUp();
    cameras().changecamera(CAMERA_DEAD, true);
    pose(camera(), start, D3DXVECTOR3(0, 0, 0));
  }
  GameCamera* camera() { return cameras().getcurrentcamera(); }
  const D3DXVECTOR3 start{0, 0, 10};
};

TEST_F(CameraShake, UpShakeStaysWithinTheAmplitudePlusOneStepAndEndsOnTime) {
  const float dt = 0.016f, amplitude = 0.3f, speed = 3;
  cameras().startshake(0, amplitude, 0, speed, 500);
  float peak = 0;
  bool wentout = false, cameback = false;
  int frames = 0;
  // The frame limit makes a shake that never ends fail the count below instead of hanging the
  // test.
  while (cameras().shakeon && frames < 1000) {
    frame(dt);
    ++frames;
    const float offset = camera()->eye.y - start.y;
    peak = std::fmax(peak, std::fabs(offset));
    // Out against upaux first (the direction flag starts false), then back.
    wentout |= offset < -amplitude;
    cameback |= wentout && std::fabs(offset) < 1e-4f;
    EXPECT_FLOAT_EQ(camera()->eye.z, start.z);
    EXPECT_FLOAT_EQ(camera()->target.z, 0);
  }
  // The direction turns only after the amplitude is passed. At 3 units a second a frame moves
  // 0.048: six steps reach 0.288, the seventh 0.336, over 0.3 but under the bound of 0.348.
  EXPECT_LE(peak, amplitude + speed * dt + 1e-5f);
  EXPECT_GT(peak, amplitude);
  EXPECT_TRUE(wentout && cameback);
  // 500 ms of 16 ms frames: the frame at 512 ms ends it.
  EXPECT_EQ(frames, 32);
  // The eye rests where the shake left it, which need not be the starting point.
  const D3DXVECTOR3 settled = camera()->eye;
  frame(dt);
  EXPECT_EQ(camera()->eye, settled);
}

TEST_F(CameraShake, WithoutUpAmplitudeOnlyZMoves) {
  cameras().startshake(0.1f, 0, 2.5f, 0, 300);
  float peak = 0;
  // Fifteen frames are 240 ms, so the 300 ms shake is still running at the last check.
  for (int i = 0; i < 15; ++i) {
    frame(0.016f);
    EXPECT_FLOAT_EQ(camera()->eye.y, start.y);
    EXPECT_FLOAT_EQ(camera()->eye.x, start.x);
    // Eye and target move together along z.
    EXPECT_NEAR(camera()->eye.z - start.z, camera()->target.z, 1e-5);
    peak = std::fmax(peak, std::fabs(camera()->eye.z - start.z));
  }
  EXPECT_GT(peak, 0.05f);
  EXPECT_LE(peak, 0.1f + 2.5f * 0.016f + 1e-5f);
}

TEST_F(CameraShake, ANewShakeStartsInTheDirectionTheLastOneStopped) {
  cameras().startshake(0, 0.05f, 0, 1, 2000);
  for (int i = 0; i < 5; ++i) frame(0.016f);  // out, turned once
  // Steps of 0.016 pass 0.05 on the fourth frame (0.064), so by the fifth the flag has flipped
  // from its initial false.
  const bool direction = cameras().updirection;
  const float before = camera()->eye.y;
  cameras().startshake(0, 0.05f, 0, 1, 2000);
  EXPECT_EQ(cameras().updirection, direction);
  frame(0.016f);
  // True means upward travel, so the eye must rise exactly when the flag is set.
  EXPECT_EQ(camera()->eye.y > before, direction);
}

TEST_F(CameraManagerTest, CounterCameraSwingsToHerNearerSideAndEnds) {
  const D3DXVECTOR3 room(10, 0, 10);
  cameras().feeds.roomcentre = &room;
  cameras().changecamera(CAMERA_DEAD, true);
  // She faces +z, toward the camera, which stands a little to her right.
  const D3DXVECTOR3 right = heroine().entity.right;
  // The half unit along her right vector decides the side: the swing must end 5 units out on the
  // right, not on the left.
  pose(cameras().getcurrentcamera(), right * 0.5f + D3DXVECTOR3(0, 2, 6), D3DXVECTOR3(0, 1, 0));
  cameras().startcountercam(3000, nullptr);
  while (cameras().counteron) frame(0.016f);
  const GameCamera* c = cameras().getcurrentcamera();
  const D3DXVECTOR3 nearside = right * 5.0f;
  EXPECT_NEAR(c->eye.x, nearside.x, 0.01f);
  EXPECT_NEAR(c->eye.y, nearside.y, 0.01f);
  EXPECT_NEAR(c->eye.z, nearside.z, 0.01f);
  // The target stops at 9.9, 99 hundredths of the way from 0 to the room centre's 10.
  EXPECT_NEAR(c->target.x, 9.9f, 0.01f);
  EXPECT_NEAR(c->target.z, 9.9f, 0.01f);
  // 3000 is no multiple of 16: 187 frames give 2992 ms and the 188th gives 3008, so the end may
  // come up to one frame late but never early.
  EXPECT_GE(now, 1000000u + 3000u);
  EXPECT_LE(now, 1000000u + 3016u);
}
