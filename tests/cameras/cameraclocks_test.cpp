// The cameras' millisecond timers hours into a run and across the 32-bit
// clock's wrap: each ends on the very millisecond its duration gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "cameras/followcamera.h"
#include "cameras/onrailscamera.h"
#include "tests/cameras/camerafixture.h"
#include "world/tracker.h"

namespace {

// Six hours and one millisecond into the run (a reading a float cannot hold),
// and 200 ms before the clock wraps after 49.7 days.
const uint64_t readings[] = {21600001, (uint64_t{1} << 32) - 200};

// A frame short enough that no timer is moved on by the frame itself.
constexpr float dt = 0.001f;

}  // namespace

class CameraClocks : public CameraFixture {
 protected:
  // Sets the clock to the given milliseconds after the timer's start and runs one update.
  void at(uint64_t start, uint64_t ms, const std::function<void()>& update) {
    now = start + ms;
    update();
  }
};

TEST_F(CameraClocks, EveryTimerEndsOnItsLastMillisecondHoursIntoTheRunAndAcrossTheWrap) {
  CameraOnrails* rails = cameras().getonrailscamera();
  TTracker path{"rails"};
  path.addknot(D3DXVECTOR3(0, 0, 20));
  path.addknot(D3DXVECTOR3(10, 0, 20));
  path.setknotwait(0, 2000);
  const auto manager = [] { cameras().update(dt); };
  const auto onrails = [rails] { rails->update(dt); };

  struct TTimer {
    const char* name;
    uint64_t duration;
    std::function<void()> start;
    std::function<void()> update;
    std::function<bool()> running;
  };
  const TTimer timers[] = {
      {"shake", 500, [] { cameras().startshake(0, 0.3f, 0, 3, 500); }, manager, [] { return cameras().shakeon; }},
      {"counter camera", 3000, [] { cameras().startcountercam(3000, nullptr); }, manager,
       [] { return cameras().counteron; }},
      {"followed point", 3000,
       [rails] {
         cameras().changecamera(CAMERA_ONRAILS, true);
         rails->seteyepoint(TPointTarget::named("player"), 3000, false);
         rails->update(dt);  // the first update notes the start
       },
       onrails, [rails] { return rails->eyerail.pointon; }},
      {"knot wait", 2000,
       [rails, &path] {
         cameras().changecamera(CAMERA_ONRAILS, true);
         path.setcurrentindex(-1);  // the tracker takes the first knot
         rails->seteyetracker(&path, false);
         rails->update(dt);  // jumps to the knot
         rails->update(dt);  // at the knot: the wait starts
       },
       onrails, [&path] { return path.getcurrentindex() == 0; }},
  };

  for (uint64_t reading : readings) {
    for (const TTimer& timer : timers) {
      SCOPED_TRACE(::testing::Message() << timer.name << " started at " << reading << " ms");
      now = reading;
      timer.start();
      at(reading, timer.duration - 1, timer.update);
      EXPECT_TRUE(timer.running());
      at(reading, timer.duration, timer.update);
      EXPECT_FALSE(timer.running());
    }
  }
}

TEST_F(CameraClocks, SteeringAndStandingIdleAreTimedToTheMillisecondHoursIntoTheRunAndAcrossTheWrap) {
  CameraFree* free = cameras().getfreecamera();
  for (uint64_t reading : readings) {
    SCOPED_TRACE(reading);
    // The player steers for 4000 ms after the last movement.
    now = reading;
    steer(3, 0);
    EXPECT_TRUE(cameras().activewithin(4000));
    now = reading + 4000;
    EXPECT_TRUE(cameras().activewithin(4000));
    now = reading + 4001;
    EXPECT_FALSE(cameras().activewithin(4000));

    // The free camera closes in once she has stood idle for more than 3500 ms.
    now = reading;
    heroine().state = "walk";
    free->update(dt);
    const float open = free->distance;
    heroine().state = "idle";
    at(reading, 3500, [free] { free->update(dt); });
    EXPECT_FLOAT_EQ(free->distance, open);
    at(reading, 3501, [free] { free->update(dt); });
    EXPECT_FLOAT_EQ(free->distance, 0.99f * open + 0.025f);
  }
}
