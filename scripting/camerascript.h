// The script functions that choose cameras, shake them, start the
// counter-attack camera, drive the on-rails camera (id 5) and set up the two
// lateral cameras (ids 10 and 11), with the "GameCamera" class's methods.
// Each reports its line on the console as the script interface does: "<OK> "
// lines green, "<FAILED> " lines red. The game calls some of them directly
// (the heroine's controller calls countercam).
#pragma once

#include <string>

#include "platform/d3dx_math.h"

class GameCamera;
class Minion;

// The script interface binds these and the "GameCamera" class through
// scriptbindings::camerafunctions, defined with them.

GameCamera* getcurrentcam();
// The camera of that id (0 to 12), or nil.
GameCamera* getcam(int id);
// Camera type names are case-sensitive: "free", "combat", "tour", "buried",
// "onrails", "shadowmap", "notsofree", "spherical", "roller", "lateral".
void changecamera(const std::string& type, bool keepinput);
// "lateral" is the buried lateral camera here.
void changeburiedcamera(const std::string& type);
int getfootcamera();
// A duration of 0 or less is refused.
void camshake(float zamplitude, float upamplitude, float zspeed, float upspeed, float durationms);
void countercam(float durationms, Minion* enemy);

void onrailseyetracker(const std::string& tracker, bool smooth);
void onrailslooktracker(const std::string& tracker, bool smooth);
// who: "player", a minion's name or a scene or controllable object's name;
// looked up again every frame while the mode runs.
void onrailseyepoint(const std::string& who, float durationms, bool smooth);
void onrailslookpoint(const std::string& who, float durationms, bool smooth);
// A speed of 0 or less is refused.
void onrailseyebasespeed(float speed);
void onrailslookbasespeed(float speed);
void onrailsreset();

// Camera 10; the buriedlateral... functions set the same on camera 11. No
// check and no report.
void lateralsetbaseyaw(float degrees);
void lateralsetyawfreedom(float degrees);
void lateralsetbasepitch(float degrees);
void lateralsetpitchfreedom(float degrees);
void lateralsetdistancetotarget(float distance);
void lateralsettargettointerpolate(const D3DXVECTOR3& target);
void lateralinterpolatestarget(bool on);
void buriedlateralsetbaseyaw(float degrees);
void buriedlateralsetyawfreedom(float degrees);
void buriedlateralsetbasepitch(float degrees);
void buriedlateralsetpitchfreedom(float degrees);
void buriedlateralsetdistancetotarget(float distance);
void buriedlateralsettargettointerpolate(const D3DXVECTOR3& target);
void buriedlateralinterpolatestarget(bool on);
