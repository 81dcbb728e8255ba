// The tracker controller in its three modes: along a path knot by knot with
// the knots' waits, to a point and back home, and after another object; and a
// path that is empty or has ended.
#include "mechanisms/aic_tracker.h"
#include "scripting/scriptfunctions_objects.h"
#include "scripting/scriptmanager.h"
#include "tests/mechanisms/mechanismfixture.h"
#include "world/tracker.h"

namespace {

class TrackerController : public MechanismFixture {
 protected:
  static aic_tracker* tracker(const std::string& name) {
    return static_cast<aic_tracker*>(controllable(name)->getcontroller());
  }
  static TTracker* path(const std::string& name) { return CScriptManager::getinstance().trackers[name]; }
  static const char* rail() {
    return "<tracker name=\"rail\"><knot x=\"0\" y=\"0\" z=\"0\"/><knot x=\"0\" y=\"0\" z=\"4\"/>"
           "<knot x=\"4\" y=\"0\" z=\"4\"/></tracker>";
  }
};

}  // namespace

TEST_F(TrackerController, APathIsFollowedKnotByKnotWithAPauseAtEachWaitAndEndsAtItsLastKnot) {
  loadscene(std::string(rail()) + placed("cart", 0, 0, 0));
  path("rail")->setknotspeed(0, 2);
  path("rail")->setknotwait(1, 1000);
  scriptfunctions::settrackerpath("cart", "rail", 1, false);
  EXPECT_EQ(tracker("cart")->getstate(), "stop");
  controllable("cart")->changestate("start");

  struct Step {
    int frames;
    const char* state;
    float x, z;
  };
  // 0.1 s frames at 2 units a second: the knot at z = 4 is reached (short by
  // less than a step) after 20 frames, then a second's wait, then the turn to +x.
  const Step steps[] = {
      {1, "nextwpt", 0, 0},    // on the first knot: one step would pass it
      {1, "start", 0, 0},      // no wait there: on to z = 4
      {10, "start", 0, 2},     {10, "nextwpt", 0, 3.8f}, {9, "nextwpt", 0, 3.8f},
      {2, "start", 0.2f, 3.8f}, {40, "stop", 3.8f, 3.8f},
  };
  for (const Step& s : steps) {
    run("cart", s.frames, 0.1f);
    EXPECT_EQ(controllable("cart")->getstate(), s.state) << s.frames << " " << s.x << " " << s.z;
    EXPECT_NEAR(controllable("cart")->position.x, s.x, 0.21f) << s.state;
    EXPECT_NEAR(controllable("cart")->position.z, s.z, 0.21f) << s.state;
  }
  // The scene object of that name went along.
  EXPECT_NEAR(object("cart")->position.x, controllable("cart")->position.x, 1e-5f);
}

TEST_F(TrackerController, AStepPastTheKnotStopsShortAndGoesOnAfterTheWait) {
  loadscene(std::string(rail()) + placed("cart", 0, 0, 1));
  path("rail")->setknotspeed(0, 50);
  scriptfunctions::settrackerpath("cart", "rail", 1, false);
  controllable("cart")->changestate("start");
  // 5 units a frame toward the first knot, 1 away: it does not move.
  run("cart", 1, 0.1f);
  EXPECT_EQ(controllable("cart")->position, D3DXVECTOR3(0, 0, 1));
  EXPECT_EQ(controllable("cart")->getstate(), "nextwpt");
}

TEST_F(TrackerController, AnEmptyPathStopsInsteadOfHeadingForTheEndMarker) {
  loadscene("<tracker name=\"empty\"></tracker>" + placed("cart", 1, 2, 3));
  scriptfunctions::settrackerpath("cart", "empty", 1, false);
  controllable("cart")->changestate("start");
  run("cart", 5, 0.1f);
  EXPECT_EQ(controllable("cart")->getstate(), "stop");
  EXPECT_EQ(controllable("cart")->position, D3DXVECTOR3(1, 2, 3));
}

TEST_F(TrackerController, APathWithoutASpeedHoldsTheObjectInsteadOfDrivingItAway) {
  loadscene(std::string(rail()) + placed("cart", 0, 0, 1));
  // A named path starts without a speed (-1); scene paths start at the default.
  auto* unpaced = new TTracker("rail");
  for (const D3DXVECTOR3& knot : {D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 4), D3DXVECTOR3(4, 0, 4)}) unpaced->addknot(knot);
  CScriptManager::getinstance().addtracker(unpaced);
  scriptfunctions::settrackerpath("cart", "rail", 1, false);
  controllable("cart")->changestate("start");
  run("cart", 10, 0.1f);
  EXPECT_EQ(controllable("cart")->position, D3DXVECTOR3(0, 0, 1));
  EXPECT_EQ(controllable("cart")->getstate(), "start");
  // Given a speed, it sets off.
  path("rail")->setknotspeed(0, 1);
  run("cart", 2, 0.1f);
  EXPECT_NE(controllable("cart")->position, D3DXVECTOR3(0, 0, 1));
}

TEST_F(TrackerController, APointTargetAlternatesBetweenTheDestinationAndHome) {
  loadscene(placed("marker", 1, 2, 3));
  scriptfunctions::settrackerpoint("marker", D3DXVECTOR3(7, 8, 9), 0, false);
  aic_tracker* t = tracker("marker");
  EXPECT_EQ(t->home, D3DXVECTOR3(1, 2, 3));
  EXPECT_EQ(t->target, t->home);
  const D3DXVECTOR3 expected[] = {D3DXVECTOR3(7, 8, 9), D3DXVECTOR3(1, 2, 3), D3DXVECTOR3(7, 8, 9)};
  for (const D3DXVECTOR3& e : expected) {
    controllable("marker")->changestate("nextwpt");
    run("marker", 1, 0.1f);
    EXPECT_EQ(t->target, e);
    EXPECT_EQ(t->getstate(), "start");
  }
  run("marker", 5, 0.1f);
  EXPECT_EQ(controllable("marker")->position, D3DXVECTOR3(1, 2, 3));
}

TEST_F(TrackerController, AnObjectTargetKeepsUpWithTheFollowedObject) {
  loadscene(placed("eye", 0, 0, 0) + placed("heroine_doll", 5, 0, 0));
  scriptfunctions::settrackerobject("eye", "heroine_doll", false);
  controllable("eye")->changestate("start");
  object("heroine_doll")->moveandturn(D3DXVECTOR3(5, 1, 2), 0);
  run("eye", 1, 0.1f);
  EXPECT_EQ(tracker("eye")->target, D3DXVECTOR3(5, 1, 2));
  EXPECT_EQ(controllable("eye")->position, D3DXVECTOR3(0, 0, 0));
}
