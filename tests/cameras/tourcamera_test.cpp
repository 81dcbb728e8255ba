/*
 * Flies the tour camera with scripted keys and turns it with mouse steps, updating that camera
 * directly through frameof. The scripted keys are cleared before and after each test, so a held
 * key cannot leak into the next one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "cameras/tourcamera.h"
#include "platform/testing/input_script.h"
#include "tests/cameras/camerafixture.h"

class TourCamera : public CameraFixture {
 protected:
  void SetUp() override {
    CameraFixture::SetUp();
    testing_clearkeys();
    tour = cameras().getcamera(CAMERA_TOUR);
    tour->setlookat(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(0, 1, 0));
  }
  void TearDown() override {
    testing_clearkeys();
    CameraFixture::TearDown();
  }
  // One second of flight with the keys held.
  D3DXVECTOR3 fly(const std::vector<int>& keys) {
    const D3DXVECTOR3 start = tour->eye;
    for (int k : keys) testing_setkey(k, true);
    for (int i = 0; i < 10; ++i) frameof(tour, 0.1f);
    for (int k : keys) testing_setkey(k, false);
    return tour->eye - start;
  }
  GameCamera* tour = nullptr;
};

TEST_F(TourCamera, FliesTenUnitsASecondOnTheKeys) {
  const struct {
    std::vector<int> keys;
    D3DXVECTOR3 moved;
  } cases[] = {
      {{'W'}, {0, 0, 10}},
      {{'S'}, {0, 0, -10}},
      {{'A'}, {10, 0, 0}},  // its left, looking along +z
      {{'D'}, {-10, 0, 0}},
      {{'W', 'S'}, {0, 0, 0}},
      {{}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    const D3DXVECTOR3 moved = fly(c.keys);
    EXPECT_NEAR(moved.x, c.moved.x, 1e-4) << c.keys.size();
    EXPECT_NEAR(moved.y, c.moved.y, 1e-4) << c.keys.size();
    EXPECT_NEAR(moved.z, c.moved.z, 1e-4) << c.keys.size();
  }
}

TEST_F(TourCamera, PitchNeverReachesStraightUpOrDown) {
  steer(0, -100000);
  frameof(tour, 0.1f);
  // The limit is 89.9 degrees, just short of pi / 2 (1.570796), where the view direction would be
  // parallel to the up vector.
  EXPECT_NEAR(tour->pitch, 1.569051f, 1e-4);
  steer(0, 100000);
  frameof(tour, 0.1f);
  EXPECT_NEAR(tour->pitch, -1.569051f, 1e-4);
}
