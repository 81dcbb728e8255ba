#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "app/inputmanager.h"
#include "app/statemanager.h"
#include "cameras/cameramanager.h"
#include "cameras/lateralcamera.h"
#include "cameras/onrailscamera.h"
#include "scripting/camerascript.h"
#include "tests/scripting/scriptfixture.h"
#include "world/gameobj.h"
#include "world/scenemanager.h"
#include "world/tracker.h"

// A level's Lua state with the camera functions, the cameras loaded, the
// stand-in heroine and an input manager to see the input rule.
class CameraScript : public ScriptFixture {
 protected:
  // The feeds are filled in before the cameras are initialised and the level is loaded. They point
  // into this fixture, so they are valid only until TearDown.
  void SetUp() override {
    ScriptFixture::SetUp();
    states = std::make_unique<CStateManager>(CStateManager::ForTesting{});
    cameras().feeds.input = states->input;
    cameras().feeds.heroine = &cameras().standin;
    // Gives the address of the map's own entry, or null for an unknown name. Entries of a std::map
    // stay where they are when others are added, so the address holds until that minion is erased.
    cameras().feeds.findminion = [this](const std::string& name) -> const CEntidad3D* {
      auto it = minions.find(name);
      return it == minions.end() ? nullptr : &it->second;
    };
    cameras().init();
    loadlevel(1, "function noop() return 0 end");
    auto* path = new TTracker("approach");
    path->addknot(D3DXVECTOR3(0, 0, 0));
    path->addknot(D3DXVECTOR3(5, 0, 0));
    // The tracker goes into the manager's map under the exact spelling scripts must use:
    // 'Approach' is not found. The fixture does not delete it.
    manager().trackers["approach"] = path;
  }
  // The scene manager may hold the address of lever, and the feeds hold a lambda that captures
  // this fixture. Both are emptied here, before those members end, and the script fixture is taken
  // down last, the reverse of SetUp.
  void TearDown() override {
    CSceneManager::getinstance().clear();
    cameras().clear();
    cameras().feeds = TCameraFeeds();
    cameras().standin.reset();
    ScriptFixture::TearDown();
  }
  // Runs Lua text and gives the last report line ("" when it reported nothing).
  std::string run(const std::string& lua) {
    console().lines.clear();
    // executestring returns true when the Lua itself fails. A command that is refused with a
    // <FAILED> line is still a successful run, so this check passes for it.
    EXPECT_FALSE(manager().executestring(lua)) << lua;
    return console().lines.empty() ? "" : console().lines.back().text;
  }
  static CameraManager& cameras() { return CameraManager::getinstance(); }
  CameraOnrails* rails() { return cameras().getonrailscamera(); }

  std::unique_ptr<CStateManager> states;
  std::map<std::string, CEntidad3D> minions;
  // A scene object that nothing of the level owns.
  TGameObj lever;
};

TEST_F(CameraScript, CallsAndTheirReportLines) {
  minions["minion3"].position = D3DXVECTOR3(1, 2, 3);
  lever.name = "lever";
  // The scene manager is given the address of the fixture's member, not an object of its own.
  CSceneManager::getinstance().objects["lever"] = &lever;

  // An empty report means the call prints nothing, which some setters do even when they succeed.
  // Camera names are matched with their case, so 'Free' and 'Lateral' are refused.
  const struct {
    const char* lua;
    const char* report;
  } cases[] = {
      {"changecamera('Free', true)", "<FAILED> Specified camera type 'Free' does not exist"},
      {"changecamera('free', true)", "<OK> Camera type changed to 'free-cam'"},
      {"changecamera('notsofree', true)", "<OK> Camera type changed to 'notsofree-cam'"},
      {"changeburiedcamera('Lateral')", "<FAILED> Specified camera type 'Lateral' does not exist"},
      {"changeburiedcamera('roller')", ""},
      {"camshake(1, 1, 2, 2, 0)", "<FAILED> Shake's duration must be greater than zero"},
      {"camshake(0, 0.3, 0, 3, -5)", "<FAILED> Shake's duration must be greater than zero"},
      {"camshake(0, 0.3, 0, 3, 500)", "<OK> Shaking cam enabled"},
      {"countercam(0, nil)", "<FAILED> Counter's cam duration must be greater than zero"},
      {"countercam(3000, nil)", "<OK> Counter's cam enabled"},
      {"onrailseyetracker('approach', false)", "<OK> ONRAILS_CAM' eye tracker 'approach' has been set succesfully"},
      {"onrailslooktracker('approach', true)", "<OK> ONRAILS_CAM' look tracker 'approach' has been set succesfully"},
      {"onrailseyetracker('Approach', false)", "<FAILED> Cannot find tracker 'Approach'"},
      {"onrailslooktracker('nowhere', false)", "<FAILED> Cannot find tracker 'nowhere'"},
      {"onrailseyepoint('player', 3000, false)", "<OK> ONRAILS_CAM is now located at player"},
      {"onrailslookpoint('player', 3000, true)", "<OK> ONRAILS_CAM is now looking at player"},
      {"onrailseyepoint('minion3', 1000, false)", "<OK> ONRAILS_CAM is now located at 'minion3'"},
      {"onrailslookpoint('minion3', 1000, false)", "<OK> ONRAILS_CAM is now looking at 'minion3'"},
      // Exactly "minion" is a minion's name that no minion has.
      {"onrailseyepoint('minion', 1000, false)", "<FAILED> ONRAILS_CAM: cannot find the specified minion"},
      {"onrailseyepoint('lever', 1000, false)", "<OK> ONRAILS_CAM is now located at object 'lever'"},
      {"onrailslookpoint('lever', 1000, false)", "<OK> ONRAILS_CAM is now looking at object 'lever'"},
      // Shorter than six letters: an object's name.
      {"onrailslookpoint('min', 1000, false)", "<FAILED> ONRAILS_CAM: cannot find the specified object"},
      {"onrailseyebasespeed(2.5)", "<OK> ONRAILS_CAM' eye move base speed have been changed to 2.500000 m/s"},
      {"onrailslookbasespeed(7)", "<OK> ONRAILS_CAM' look move base speed have been changed to 7.000000 m/s"},
      {"onrailseyebasespeed(0)", "<FAILED> ONRAILS_CAM' eye move base speed must be positive and greater than zero"},
      {"onrailslookbasespeed(-1)", "<FAILED> ONRAILS_CAM' look move base speed must be positive and greater than zero"},
      {"onrailsreset()", ""},
      {"getcurrentcam():setpos(1, 2, 3)", "<OK> Cam moved to (1.000000, 2.000000, 3.000000)"},
      {"getcurrentcam():settarget(0, 0, 0)", "<OK> Cam looking to (0.000000, 0.000000, 0.000000)"},
      {"getcam(12):setupaux(0, 1, 0)", "<OK> Cam up_aux axis is now (0.000000, 1.000000, 0.000000)"},
      {"getcurrentcam():disablecollision()", ""},
      {"lateralsetbaseyaw(90)", ""},
  };
  // The cases share one level and one camera manager and run in table order, so a setting made by
  // one is still there for the next.
  for (const auto& c : cases) EXPECT_EQ(run(c.lua), c.report) << c.lua;
}

TEST_F(CameraScript, RefusedCallsChangeNothing) {
  run("changecamera('combat', true)");
  // The second argument says whether she keeps her input. Had this call been accepted, false would
  // have turned input off, so the input check below also proves the refusal.
  run("changecamera('Free', false)");
  EXPECT_EQ(cameras().getcurrentid(), CAMERA_COMBAT);
  EXPECT_TRUE(states->input->inputenabled);
  run("camshake(1, 1, 2, 2, 0)");
  EXPECT_FALSE(cameras().shakeon);
  run("countercam(-1, nil)");
  EXPECT_FALSE(cameras().counteron);
  // A good speed is set first, so that the refused 0 has a known value to leave alone.
  run("onrailseyebasespeed(3)");
  run("onrailseyebasespeed(0)");
  EXPECT_FLOAT_EQ(rails()->eyerail.basespeed, 3);
  run("onrailseyepoint('minion7', 1000, false)");
  EXPECT_FALSE(rails()->eyerail.pointon);
  run("onrailslooktracker('nowhere', false)");
  EXPECT_FALSE(rails()->lookrail.trackeron);
  // Failures are printed in red, and the last call was refused.
  EXPECT_EQ(console().lines.back().r, 255);
}

// The one script name 'lateral' stands for two cameras: changecamera picks the one used on foot,
// changeburiedcamera the one used while buried.
TEST_F(CameraScript, LateralIsCameraTenOnFootAndElevenForBurying) {
  run("changecamera('lateral', true)");
  EXPECT_EQ(cameras().getcurrentid(), CAMERA_LATERAL);
  EXPECT_EQ(cameras().getfootcamera(), CAMERA_LATERAL);
  EXPECT_TRUE(states->input->inputenabled);

  // Walking: only chosen for the next burial.
  run("changeburiedcamera('lateral')");
  EXPECT_EQ(cameras().getburiedcamera(), CAMERA_BURIEDLATERAL);
  EXPECT_EQ(cameras().getcurrentid(), CAMERA_LATERAL);
  // Buried: at once, with her input kept.
  cameras().standin.buried = true;
  run("changecamera('combat', false)");
  // Input is off at this point because of the false above, so the check after the next call shows
  // that changeburiedcamera turns it on again.
  EXPECT_FALSE(states->input->inputenabled);
  run("changeburiedcamera('lateral')");
  EXPECT_EQ(cameras().getcurrentid(), CAMERA_BURIEDLATERAL);
  EXPECT_TRUE(states->input->inputenabled);
  // Switching to the buried camera leaves the foot camera as it was, ready for when she comes up.
  EXPECT_EQ(cameras().getfootcamera(), CAMERA_COMBAT);
  // Scripts see camera ids as plain numbers; the combat camera is 1.
  run("foot = getfootcamera()");
  EXPECT_EQ(global("foot"), "1");
}

TEST_F(CameraScript, CamerasReachedFromLua) {
  // The answers are stored in Lua globals because run() only gives back report lines. Camera 0 is
  // the current one right after the level is loaded.
  run("same = getcurrentcam() == getcam(0)");
  EXPECT_EQ(global("same"), "true");
  run("none = getcam(13) == nil");
  // 13 is just past the last camera reached here, 12, and gives nil instead of an error.
  EXPECT_EQ(global("none"), "true");
  run("getcam(12):setpos(4, 5, 6)");
  EXPECT_EQ(cameras().getcamera(CAMERA_DEAD)->eye, D3DXVECTOR3(4, 5, 6));
  run("getcurrentcam():disablecollision()");
  EXPECT_FALSE(cameras().getcurrentcamera()->collision);
  run("getcurrentcam():enablecollision()");
  EXPECT_TRUE(cameras().getcurrentcamera()->collision);
  // A method on nil is a Lua error, which the chunk reports and survives.
  console().lines.clear();
  // run() is not used here, since it expects the chunk to succeed and this one must fail.
  EXPECT_TRUE(manager().executestring("getcam(20):setpos(1, 1, 1)"));
  EXPECT_EQ(console().lines.back().text, "<FAILED> Cannot execute function");
}

TEST_F(CameraScript, TheLateralSettersReachTheirOwnCamera) {
  // Both cameras get the same six settings with different values, so a setter that reached the
  // wrong camera would show. Lua needs no separator between the calls.
  run("lateralsetbaseyaw(90) lateralsetyawfreedom(10) lateralsetbasepitch(-20) lateralsetpitchfreedom(5) "
      "lateralsetdistancetotarget(12) lateralinterpolatestarget(true)");
  run("buriedlateralsetbaseyaw(45) buriedlateralsetyawfreedom(3) buriedlateralsetbasepitch(-7) "
      "buriedlateralsetpitchfreedom(2) buriedlateralsetdistancetotarget(6) buriedlateralinterpolatestarget(false)");
  const CameraLateral* lateral = cameras().getlateralcamera(CAMERA_LATERAL);
  const CameraLateral* buried = cameras().getlateralcamera(CAMERA_BURIEDLATERAL);
  EXPECT_FLOAT_EQ(lateral->baseyaw, 90);
  EXPECT_FLOAT_EQ(lateral->yawfreedom, 10);
  EXPECT_FLOAT_EQ(lateral->basepitch, -20);
  EXPECT_FLOAT_EQ(lateral->pitchfreedom, 5);
  EXPECT_FLOAT_EQ(lateral->distance, 12);
  EXPECT_TRUE(lateral->interpolate);
  EXPECT_FLOAT_EQ(buried->baseyaw, 45);
  EXPECT_FLOAT_EQ(buried->yawfreedom, 3);
  EXPECT_FLOAT_EQ(buried->basepitch, -7);
  EXPECT_FLOAT_EQ(buried->pitchfreedom, 2);
  EXPECT_FLOAT_EQ(buried->distance, 6);
  EXPECT_FALSE(buried->interpolate);
  // The interpolation targets are set by calling the C++ functions directly, with a vector, and
  // not through Lua.
  lateralsettargettointerpolate(D3DXVECTOR3(1, 2, 3));
  buriedlateralsettargettointerpolate(D3DXVECTOR3(4, 5, 6));
  EXPECT_EQ(lateral->interptarget, D3DXVECTOR3(1, 2, 3));
  EXPECT_EQ(buried->interptarget, D3DXVECTOR3(4, 5, 6));
}

TEST_F(CameraScript, ThePointTargetIsTheNamedThingLookedUpEachFrame) {
  minions["minion3"].position = D3DXVECTOR3(1, 2, 3);
  run("changecamera('onrails', true)");
  run("onrailslookpoint('minion3', 5000, false)");
  cameras().update(0.016f);
  EXPECT_EQ(rails()->target, D3DXVECTOR3(1, 2, 3));
  // Moving the minion must move the target at the next update, which a position copied when the
  // call was made would not do.
  minions["minion3"].position = D3DXVECTOR3(4, 2, 3);
  cameras().update(0.016f);
  EXPECT_EQ(rails()->target, D3DXVECTOR3(4, 2, 3));
  minions.erase("minion3");
  // Losing the target takes two updates to play out: the first finds no minion of that name and
  // switches the point off, the second finds the rail with nothing to follow and falls back to the
  // free camera.
  cameras().update(0.016f);
  EXPECT_FALSE(rails()->lookrail.pointon);
  cameras().update(0.016f);
  EXPECT_EQ(cameras().getcurrentid(), CAMERA_FREE);
}
