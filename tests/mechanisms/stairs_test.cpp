// The deployable stairs: the fences first, then body, fences and steps by
// their limits, the systems only while the body moves, and the way back.
#include "mechanisms/aic_stairs.h"
#include "render/particlesystem.h"
#include "tests/mechanisms/mechanismfixture.h"

namespace {

class Stairs : public MechanismFixture {
 protected:
  // Stairs whose up axis is the world's -z: they deploy towards +z.
  void loadstairs(bool systems) {
    std::string elements, attributes = "type=\"stairs\"";
    if (systems) {
      for (int i = 1; i <= 4; ++i)
        elements += "<particle_system name=\"ps" + std::to_string(i) +
                    "\" type=\"dust\" start_point=\"0 0 0\" direction=\"0 1 0\"/>";
      attributes += " particle_system=\"ps1\" particle_system2=\"ps2\" particle_system3=\"ps3\" particle_system4=\"ps4\"";
    }
    elements += "<object name=\"s\" world=\"1 0 0 0 0 -1 0 1 0 0 0 0\">" + controller(attributes) + "</object>";
    for (const char* part : {"-step1", "-step2", "-step3", "-fence1"}) elements += placed(std::string("s") + part, 0, 0, 0);
    elements += placed("s-fence2", 3, 0, 0);
    loadscene(elements);
  }
  static float z(const std::string& name) { return object(name)->position.z; }
  static ControllableObject* stairs() { return controllable("s"); }
  int runwhile(const std::string& state, float dt, int limit = 5000) {
    int frames = 0;
    while (stairs()->getstate() == state && frames < limit) {
      run("s", 1, dt);
      ++frames;
    }
    return frames;
  }
};

}  // namespace

TEST_F(Stairs, DeployingMovesTheFencesThenEveryPartByItsLimitAndRetractingBringsThemBack) {
  for (bool systems : {true, false}) {
    loadstairs(systems);
    auto* c = static_cast<aic_stairs*>(stairs()->getcontroller());
    stairs()->changestate("deployfence");
    // Steps of 0.03 (dt 0.02): 22 of them pass 0.65, the 23rd frame changes.
    EXPECT_EQ(runwhile("deployfence", 0.02f), 23);
    EXPECT_NEAR(z("s-fence1"), 0.66f, 1e-4f);
    EXPECT_EQ(object("s-fence2")->position, object("s-fence1")->position);
    EXPECT_EQ(stairs()->getstate(), "deploy");
    run("s", 1, 0.02f);
    if (systems) EXPECT_TRUE(c->systems[3]->emitting);
    // The body's 3.85 is the longest travel: 129 steps of 0.03, then the change.
    EXPECT_EQ(runwhile("deploy", 0.02f) + 1, 130);
    EXPECT_EQ(stairs()->getstate(), "idle");
    EXPECT_NEAR(stairs()->position.z, 3.87f, 1e-3f);
    EXPECT_NEAR(z("s-fence1"), 0.66f + 3.87f, 1e-3f);
    EXPECT_NEAR(z("s-step1"), 2.91f, 1e-3f);
    EXPECT_NEAR(z("s-step2"), 1.98f, 1e-3f);
    EXPECT_NEAR(z("s-step3"), 1.02f, 1e-3f);
    run("s", 1, 0.02f);
    if (systems) EXPECT_FALSE(c->systems[0]->emitting);

    stairs()->changestate("retract");
    runwhile("retract", 0.02f);
    EXPECT_EQ(stairs()->getstate(), "retractfence");
    runwhile("retractfence", 0.02f);
    EXPECT_EQ(stairs()->getstate(), "idle");
    for (const char* part : {"-step1", "-step2", "-step3", "-fence1", "-fence2"})
      EXPECT_NEAR(z(std::string("s") + part), 0, 1e-3f) << part;
    EXPECT_NEAR(stairs()->position.z, 0, 1e-3f);
  }
}

TEST_F(Stairs, AStepCounterThatReachesExactlyOneCountsAsPastTheThirdStepsLimit) {
  loadstairs(false);
  stairs()->changestate("deploy");
  // dt 1/6 gives steps of 0.25: step3 moves 4 times to exactly 1.0 and stops.
  run("s", 10, 1.0f / 6);
  EXPECT_FLOAT_EQ(z("s-step3"), 1.0f);
  // Commanded straight to "deploy" the fences skip their first 0.65.
  EXPECT_FLOAT_EQ(z("s-fence1"), stairs()->position.z);
}
