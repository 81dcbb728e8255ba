// Platform B: its move table by the positions of A and C, at 5 units a
// second, with the on-rails camera looking at the heroine from
// "l2_camerapos_B" while it moves.
#include "mechanisms/aic_platformB.h"

#include "cameras/cameramanager.h"
#include "cameras/onrailscamera.h"
#include "cameras/pointtarget.h"
#include "sound/soundmanager.h"

namespace {

// Supplies the move table, sounds, camera shot and gear directions for a cycle that the base class
// runs. On entering "move" the base calls moveentered, then picks a row and sets direction, then
// calls movestarted, so only the last can rely on the new direction.
constexpr float SIDE_RATE = 5;
constexpr int CAMERA_ONRAILS_ID = 5;
const char* const CAMERA_EYE = "l2_camerapos_B";
constexpr float SHOT_MS = 2000;

const std::vector<TPlatformMove> MOVES = {
    {"left", "platformC", {"bottomtotal", nullptr}, false, 8.2f, 1, "right", {}},
    {"left", "platformC", {"bottomtotal", nullptr}, true, 3.1f, 1, "half_right", {}},
    {"right", "platformA", {"bottomtotal", nullptr}, false, 8.2f, -1, "left", {}},
    {"right", "platformA", {"bottomtotal", nullptr}, true, 3.15f, -1, "half_left", {}},
    {"half_right", nullptr, {nullptr, nullptr}, true, 3.1f, -1, "left", {}},
    {"half_left", nullptr, {nullptr, nullptr}, true, 3.15f, 1, "right", {}},
};

}  // namespace

// The base keeps a reference to MOVES, so the table must outlive the platform. The initial target
// of 0 ends a move at once if no row has ever matched.
aic_platformB::aic_platformB() : aic_linkedplatform("room2-platformB", 0, SIDE_RATE, "Switch00", "left", MOVES) {}

void aic_platformB::moveentered() {
  CSoundManager::getinstance().playsound("Engranaje 02");
  CameraManager& cameras = CameraManager::getinstance();
  CameraOnrails* rails = cameras.getonrailscamera();
  if (rails) rails->reset();
  cameras.changecamera(CAMERA_ONRAILS_ID, true);
  if (rails) {
    rails->setlookpoint(TPointTarget::named("player"), SHOT_MS, false);
    rails->seteyepoint(TPointTarget::named(CAMERA_EYE), SHOT_MS, false);
  }
}

void aic_platformB::movestarted() {
  // Both gears get the same command, chosen by the sign that the matched row has just set.
  const char* spin = direction > 0 ? "spinningleft" : "spinningright";
  command(gear1, spin);
  command(gear2, spin);
}

void aic_platformB::preidleentered() {
  CSoundManager& sounds = CSoundManager::getinstance();
  sounds.playsound("elevator_stop");
  sounds.pausesound("Engranaje 02");
}
