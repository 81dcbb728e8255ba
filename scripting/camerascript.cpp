/*
 * Lets Lua scripts steer the cameras. A call looks up a name or tests a number, hands the result
 * to the CameraManager or one of its cameras, and in many cases prints a green <OK> or red
 * <FAILED> line on the console. The on-rails functions come in eye and look pairs that share a
 * helper and are told apart by a TRailEnd; the lateral ones share setlateral and differ in camera
 * id and field. While the manager has no on-rails or lateral camera, calls meant for it change and
 * print nothing.
 */
#include "scripting/camerascript.h"

#include "core/numbertext.h"
#include "cameras/cameramanager.h"
#include "cameras/gamecamera.h"
#include "cameras/lateralcamera.h"
#include "cameras/onrailscamera.h"
#include "cameras/pointtarget.h"
#include "characters/minion.h"
#include "scripting/console.h"
#include "scripting/scriptbindings.h"
#include "scripting/scriptmanager.h"

namespace {

void ok(const std::string& text) { CConsole::getinstance().print("<OK> " + text, 0, 255, 0); }
void failed(const std::string& text) { CConsole::getinstance().print("<FAILED> " + text, 255, 0, 0); }

// changecamera uses id and changeburiedcamera uses buriedid. They differ only for "lateral", which
// means CAMERA_LATERAL in the first call and CAMERA_BURIEDLATERAL in the second.
struct TCameraName {
  const char* name;
  int id;
  int buriedid;
};

// Tested in this order.
constexpr TCameraName cameranames[] = {
    {"free", CAMERA_FREE, CAMERA_FREE},
    {"combat", CAMERA_COMBAT, CAMERA_COMBAT},
    {"tour", CAMERA_TOUR, CAMERA_TOUR},
    {"buried", CAMERA_BURIED, CAMERA_BURIED},
    {"onrails", CAMERA_ONRAILS, CAMERA_ONRAILS},
    {"shadowmap", CAMERA_SHADOWMAP, CAMERA_SHADOWMAP},
    {"notsofree", CAMERA_NOTSOFREE, CAMERA_NOTSOFREE},
    {"spherical", CAMERA_SPHERICAL, CAMERA_SPHERICAL},
    {"roller", CAMERA_ROLLER, CAMERA_ROLLER},
    {"lateral", CAMERA_LATERAL, CAMERA_BURIEDLATERAL},
};

// The match is exact, so "Free" is not "free". A miss is reported here, which is why the callers
// just return on null. The pointer leads into the constant table and must not be freed.
const TCameraName* findcameraname(const std::string& type) {
  for (const TCameraName& entry : cameranames)
    if (type == entry.name) return &entry;
  failed("Specified camera type '" + type + "' does not exist");
  return nullptr;
}

CameraManager& cameras() { return CameraManager::getinstance(); }

// Which end of the on-rails view a function drives, with its report words.
struct TRailEnd {
  // True sends the call to the camera's eye setters, false to its look setters.
  bool eye;
  const char* word;     // "eye" or "look"
  const char* placed;   // "located at" or "looking at"
};
constexpr TRailEnd eyeend{true, "eye", "located at"};
constexpr TRailEnd lookend{false, "look", "looking at"};

// Looks the tracker up with find, so an unknown name adds no empty entry to the script manager's
// map. An entry holding a null tracker counts as missing. Either way the camera keeps the tracker
// it had.
void settracker(const TRailEnd& end, const std::string& name, bool smooth) {
  CameraOnrails* rails = cameras().getonrailscamera();
  if (!rails) return;
  const auto& trackers = CScriptManager::getinstance().trackers;
  auto it = trackers.find(name);
  if (it == trackers.end() || !it->second) {
    failed("Cannot find tracker '" + name + "'");
    return;
  }
  if (end.eye) rails->seteyetracker(it->second, smooth);
  else rails->setlooktracker(it->second, smooth);
  ok(std::string("ONRAILS_CAM' ") + end.word + " tracker '" + name + "' has been set succesfully");
}

// The thing named must exist when the script names it; the camera then looks
// it up again by its name every frame.
void setpoint(const TRailEnd& end, const std::string& who, float durationms, bool smooth) {
  CameraOnrails* rails = cameras().getonrailscamera();
  if (!rails) return;
  const TPointTarget target = TPointTarget::named(who);
  D3DXVECTOR3 at;
  // The position itself is not used here; only whether the target could be located matters.
  const bool found = target.locate(&at);
  std::string report;
  switch (target.kind) {
    // The player's case does not look at found, so the target is handed over even when the player
    // cannot be located at this moment. A minion or object must be found.
    case TPointTarget::PLAYER:
      report = std::string("ONRAILS_CAM is now ") + end.placed + " player";
      break;
    case TPointTarget::MINION:
      if (!found) return failed("ONRAILS_CAM: cannot find the specified minion");
      report = std::string("ONRAILS_CAM is now ") + end.placed + " '" + who + "'";
      break;
    case TPointTarget::OBJECT:
      if (!found) return failed("ONRAILS_CAM: cannot find the specified object");
      report = std::string("ONRAILS_CAM is now ") + end.placed + " object '" + who + "'";
      break;
  }
  // Reached only when no case has returned, so a failed lookup leaves the camera's current point
  // in place.
  if (end.eye) rails->seteyepoint(target, durationms, smooth);
  else rails->setlookpoint(target, durationms, smooth);
  ok(report);
}

void setbasespeed(const TRailEnd& end, float speed) {
  CameraOnrails* rails = cameras().getonrailscamera();
  if (!rails) return;
  // Written as a negated test so that NaN is refused as well: every comparison with NaN is false,
  // and speed <= 0 would let it through.
  if (!(speed > 0)) {
    failed(std::string("ONRAILS_CAM' ") + end.word + " move base speed must be positive and greater than zero");
    return;
  }
  if (end.eye) rails->seteyebasespeed(speed);
  else rails->setlookbasespeed(speed);
  ok(std::string("ONRAILS_CAM' ") + end.word + " move base speed have been changed to " + ftos(speed) + " m/s");
}

// Sets one field of lateral camera id; nothing before the cameras exist.
template <class Value>
void setlateral(int id, Value CameraLateral::*field, const Value& value) {
  // Value is deduced from both the field and the argument, so the two must have exactly the same
  // type: a float field takes a float, and a double would not compile. The value is stored as
  // given, with no range test and no console line.
  if (CameraLateral* lateral = cameras().getlateralcamera(id)) lateral->*field = value;
}

}  // namespace

// Lua receives a plain pointer and does not own it, so its garbage collector does not delete the
// camera.
GameCamera* getcurrentcam() { return cameras().getcurrentcamera(); }

// Takes the camera's number, not one of the names in cameranames.
GameCamera* getcam(int id) { return cameras().getcamera(id); }

// With "lateral" the table gives CAMERA_LATERAL, and the console then shows "Camera type changed
// to 'lateral-cam'". An unknown name leaves the camera as it is.
void changecamera(const std::string& type, bool keepinput) {
  const TCameraName* entry = findcameraname(type);
  if (!entry) return;
  cameras().changecamera(entry->id, keepinput);
  ok("Camera type changed to '" + type + "-cam'");
}

// Prints only when the name is unknown; a successful call is silent, unlike changecamera.
void changeburiedcamera(const std::string& type) {
  if (const TCameraName* entry = findcameraname(type)) cameras().setburiedcamera(entry->buriedid);
}

int getfootcamera() { return cameras().getfootcamera(); }

void camshake(float zamplitude, float upamplitude, float zspeed, float upspeed, float durationms) {
  // Zero, negative and NaN durations are all refused before the manager is asked, so a shake
  // already running is not disturbed by them.
  if (!(durationms > 0)) {
    failed("Shake's duration must be greater than zero");
    return;
  }
  cameras().startshake(zamplitude, upamplitude, zspeed, upspeed, durationms);
  ok("Shaking cam enabled");
}

void countercam(float durationms, Minion* enemy) {
  // The same test as in camshake: 0 is refused, 0.5 is accepted.
  if (!(durationms > 0)) {
    failed("Counter's cam duration must be greater than zero");
    return;
  }
  cameras().startcountercam(durationms, enemy);
  ok("Counter's cam enabled");
}

// These wrappers fix the end, because a script cannot supply a TRailEnd and luabind needs a plain
// function for each Lua name.
void onrailseyetracker(const std::string& tracker, bool smooth) { settracker(eyeend, tracker, smooth); }
void onrailslooktracker(const std::string& tracker, bool smooth) { settracker(lookend, tracker, smooth); }
void onrailseyepoint(const std::string& who, float durationms, bool smooth) { setpoint(eyeend, who, durationms, smooth); }
void onrailslookpoint(const std::string& who, float durationms, bool smooth) {
  setpoint(lookend, who, durationms, smooth);
}
void onrailseyebasespeed(float speed) { setbasespeed(eyeend, speed); }
void onrailslookbasespeed(float speed) { setbasespeed(lookend, speed); }

void onrailsreset() {
  if (CameraOnrails* rails = cameras().getonrailscamera()) rails->reset();
}

// Each of these setters fixes a camera id and a field, and each has a twin with the prefix buried
// that writes the same field of the CAMERA_BURIEDLATERAL camera. A new setting therefore needs two
// functions and two entries in camerafunctions.
void lateralsetbaseyaw(float v) { setlateral(CAMERA_LATERAL, &CameraLateral::baseyaw, v); }
void lateralsetyawfreedom(float v) { setlateral(CAMERA_LATERAL, &CameraLateral::yawfreedom, v); }
void lateralsetbasepitch(float v) { setlateral(CAMERA_LATERAL, &CameraLateral::basepitch, v); }
void lateralsetpitchfreedom(float v) { setlateral(CAMERA_LATERAL, &CameraLateral::pitchfreedom, v); }
void lateralsetdistancetotarget(float v) { setlateral(CAMERA_LATERAL, &CameraLateral::distance, v); }
// Stores only the point. The interpolate flag is a separate field, set through
// lateralinterpolatestarget.
void lateralsettargettointerpolate(const D3DXVECTOR3& v) { setlateral(CAMERA_LATERAL, &CameraLateral::interptarget, v); }
void lateralinterpolatestarget(bool on) { setlateral(CAMERA_LATERAL, &CameraLateral::interpolate, on); }
void buriedlateralsetbaseyaw(float v) { setlateral(CAMERA_BURIEDLATERAL, &CameraLateral::baseyaw, v); }
void buriedlateralsetyawfreedom(float v) { setlateral(CAMERA_BURIEDLATERAL, &CameraLateral::yawfreedom, v); }
void buriedlateralsetbasepitch(float v) { setlateral(CAMERA_BURIEDLATERAL, &CameraLateral::basepitch, v); }
void buriedlateralsetpitchfreedom(float v) { setlateral(CAMERA_BURIEDLATERAL, &CameraLateral::pitchfreedom, v); }
void buriedlateralsetdistancetotarget(float v) { setlateral(CAMERA_BURIEDLATERAL, &CameraLateral::distance, v); }
void buriedlateralsettargettointerpolate(const D3DXVECTOR3& v) {
  setlateral(CAMERA_BURIEDLATERAL, &CameraLateral::interptarget, v);
}
void buriedlateralinterpolatestarget(bool on) { setlateral(CAMERA_BURIEDLATERAL, &CameraLateral::interpolate, on); }

// bindings_cameras_placeholder.cpp defines this same function, so a program can link only one of
// the two.
luabind::scope scriptbindings::camerafunctions() {
  using luabind::def;
  // A function pointer carries no default arguments, so a script must pass every one, as in
  // changecamera("tour", false). GameCamera has no constructor registered: scripts cannot create a
  // camera and get theirs from getcurrentcam or getcam.
  return def("getcurrentcam", &getcurrentcam),
      def("getcam", &getcam),
      def("changecamera", &changecamera),
      def("changeburiedcamera", &changeburiedcamera),
      def("getfootcamera", &getfootcamera),
      def("camshake", &camshake),
      def("countercam", &countercam),
      def("onrailseyetracker", &onrailseyetracker),
      def("onrailslooktracker", &onrailslooktracker),
      def("onrailseyepoint", &onrailseyepoint),
      def("onrailslookpoint", &onrailslookpoint),
      def("onrailseyebasespeed", &onrailseyebasespeed),
      def("onrailslookbasespeed", &onrailslookbasespeed),
      def("onrailsreset", &onrailsreset),
      def("lateralsetbaseyaw", &lateralsetbaseyaw),
      def("lateralsetyawfreedom", &lateralsetyawfreedom),
      def("lateralsetbasepitch", &lateralsetbasepitch),
      def("lateralsetpitchfreedom", &lateralsetpitchfreedom),
      def("lateralsetdistancetotarget", &lateralsetdistancetotarget),
      def("lateralsettargettointerpolate", &lateralsettargettointerpolate),
      def("lateralinterpolatestarget", &lateralinterpolatestarget),
      def("buriedlateralsetbaseyaw", &buriedlateralsetbaseyaw),
      def("buriedlateralsetyawfreedom", &buriedlateralsetyawfreedom),
      def("buriedlateralsetbasepitch", &buriedlateralsetbasepitch),
      def("buriedlateralsetpitchfreedom", &buriedlateralsetpitchfreedom),
      def("buriedlateralsetdistancetotarget", &buriedlateralsetdistancetotarget),
      def("buriedlateralsettargettointerpolate", &buriedlateralsettargettointerpolate),
      def("buriedlateralinterpolatestarget", &buriedlateralinterpolatestarget),
      luabind::class_<GameCamera>("GameCamera")
          .def("setpos", &GameCamera::setpos)
          .def("settarget", &GameCamera::settarget)
          .def("setupaux", &GameCamera::setupaux)
          .def("enablecollision", &GameCamera::enablecollision)
          .def("disablecollision", &GameCamera::disablecollision);
}
