// The pattern every mechanism controller shares, shown on a controller of the
// test's own: binding at the first command, entry actions before the base
// change, counters reset on every change, the two movement shapes and the
// wrap-safe wait.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "mechanisms/aic_mechanism.h"
#include "platform/testing/clock.h"
#include "world/controllableobject.h"

namespace {

class aic_probe : public aic_mechanism {
 public:
  aic_probe() {
    id = "probe";
    skipentryonce = true;
  }
  void init() override {
    aicontroller::init();
    registerstate("idle", &aic_probe::waitforcommand);
    registerstate("go", &aic_probe::go);
    changestate("idle");
  }
  int binds = 0;
  std::vector<std::string> entries;
  float travelled = 0;

 protected:
  void bind() override { ++binds; }
  // What the entry actions see: the state being entered and the one still current.
  void enter(const std::string& state) override { entries.push_back(state + " from " + getstate()); }
  void resetcounters() override { travelled = 0; }

 private:
  void go() { travelled += dt; }
};

struct Probe {
  Probe() : object(source) {
    object.setcontroller(probe = new aic_probe);
    object.initcontroller();
  }
  TGameObj source;
  ControllableObject object;
  aic_probe* probe;
};

}  // namespace

TEST(MechanismPattern, TheFirstCommandBindsAndEveryChangeRunsItsEntryActionsBeforeTheSwitch) {
  Probe p;
  // init's change binds nothing and runs no entry actions.
  EXPECT_EQ(p.probe->getstate(), "idle");
  EXPECT_EQ(p.probe->binds, 0);
  EXPECT_TRUE(p.probe->entries.empty());

  p.object.changestate("go");
  EXPECT_EQ(p.probe->binds, 1);
  p.object.update(0.25f);
  EXPECT_FLOAT_EQ(p.probe->travelled, 0.25f);
  // The same state again: entry actions again, the counter from zero, no second binding.
  p.object.changestate("go");
  EXPECT_EQ(p.probe->binds, 1);
  EXPECT_FLOAT_EQ(p.probe->travelled, 0);
  EXPECT_EQ(p.probe->entries, (std::vector<std::string>{"go from idle", "go from go"}));
}

TEST(MechanismPattern, ClippedMovesEndExactlyAndWholeStepsOvershootByLessThanAStep) {
  const float limit = 1.0f;
  struct Case {
    float step;
    // Frames until the clipped shape reports its end: a step that lands on the
    // limit exactly is a whole one, and the next frame ends with nothing left.
    int clippedframes;
    int wholesteps;     // whole steps taken before the test fails
  };
  const Case cases[] = {{0.3f, 4, 4}, {0.25f, 5, 4}, {0.4f, 3, 3}, {0.6f, 2, 2}, {2.0f, 1, 1}};
  for (const Case& c : cases) {
    float travelled = 0, moved = 0;
    bool ended = false;
    int frames = 0;
    while (!ended && frames < 100) {
      moved += aic_mechanism::clippedstep(travelled, limit, c.step, &ended);
      ++frames;
    }
    EXPECT_EQ(frames, c.clippedframes) << c.step;
    EXPECT_FLOAT_EQ(moved, limit) << c.step;

    float whole = 0;
    int steps = 0;
    while (aic_mechanism::wholestep(whole, limit, c.step) && steps < 100) ++steps;
    EXPECT_EQ(steps, c.wholesteps) << c.step;
    EXPECT_GE(whole, limit) << c.step;
    EXPECT_LT(whole - limit, c.step) << c.step;
  }
}

TEST(MechanismPattern, WaitsCountAcrossTheWrapOfTheClock) {
  uint64_t ms = 0x100000000ull - 100;
  testing_setclock([&ms] { return static_cast<int64_t>(ms) * 10000; });
  const uint32_t start = aic_mechanism::now();
  ms += 300;
  EXPECT_LT(aic_mechanism::now(), start);
  EXPECT_EQ(aic_mechanism::since(start), 300u);
  testing_setclock(nullptr);
}
