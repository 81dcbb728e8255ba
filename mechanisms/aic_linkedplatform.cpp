// The linked platforms' shared cycle: "idle", "premove" (a second), "move"
// (whole steps along the platform's front until it has passed the chosen
// distance) and "preidle" (a second, then the free camera with input). The
// board is read and written when a move starts, so a platform that starts
// while another travels reads the other's destination.
#include "mechanisms/aic_linkedplatform.h"

#include "cameras/cameramanager.h"
#include "mechanisms/platformboard.h"
#include "world/controllableobject.h"

namespace {

constexpr uint32_t WAIT_MS = 1000;
// The free camera, given back with the player's input.
constexpr int CAMERA_PLAYER_ID = 0;

}  // namespace

aic_linkedplatform::aic_linkedplatform(const char* label, float firsttarget, float moverate, const char* levernamed,
                                       const char* startposition, const std::vector<TPlatformMove>& table)
    : target(firsttarget),
      board(CPlatformBoard::getinstance()),
      rate(moverate),
      levername(levernamed),
      start(startposition),
      moves(table) {
  id = label;
  skipentryonce = true;
}

void aic_linkedplatform::init() {
  aicontroller::init();
  registerstate("idle", &aic_linkedplatform::idle);
  registerstate("preidle", &aic_linkedplatform::preidle);
  registerstate("move", &aic_linkedplatform::move);
  registerstate("premove", &aic_linkedplatform::premove);
  board.set(named(""), start);
  changestate("idle");
}

void aic_linkedplatform::bind() {
  lever = findcontrollable(levername, {});
  leverarm = findsceneobject(levername + "-lever");
  leverhandle = findsceneobject(levername + "-handle");
  gear1 = findcontrollable(named("-gear1"), {"spinningleft", "spinningright", "stopped"});
  gear2 = findcontrollable(named("-gear2"), {"spinningleft", "spinningright", "stopped"});
  bound();
}

const TPlatformMove* aic_linkedplatform::choosemove() const {
  const std::string current = board.get(named(""));
  for (const TPlatformMove& row : moves) {
    if (current != row.current) continue;
    if (!row.other) return &row;
    const std::string other = board.get(row.other);
    bool isamong = false;
    for (const char* value : row.values)
      if (value && other == value) isamong = true;
    if (isamong == row.among) return &row;
  }
  return nullptr;
}

void aic_linkedplatform::enter(const std::string& state) {
  if (state == "premove") {
    premoveentered();
    premovestart = now();
  }
  if (state == "move") {
    moveentered();
    // A position no row covers changes nothing: the last move's length and
    // direction stay, and so does the board.
    if (const TPlatformMove* row = choosemove()) {
      target = row->target;
      direction = row->direction;
      board.set(named(""), row->destination);
      movechosen(*row);
    }
    movestarted();
  }
  if (state == "preidle") {
    preidleentered();
    command(gear1, "stopped");
    command(gear2, "stopped");
  }
}

void aic_linkedplatform::idle() { systemsshow(false); }

void aic_linkedplatform::premove() {
  if (since(premovestart) < WAIT_MS) return;
  systemsshow(true);
  changestate("move");
}

void aic_linkedplatform::move() {
  const float step = rate * dt;
  if (!(target > travelled)) {
    preidlestart = now();
    changestate("preidle");
    return;
  }
  const D3DXVECTOR3 d = object()->front * (step * static_cast<float>(direction));
  movewithbody(object(), d);
  movewithbody(lever, d);
  movewithbody(leverarm, d);
  movewithbody(leverhandle, d);
  movewithbody(gear1, d);
  movewithbody(gear2, d);
  travelled += step;
  carry(d);
}

void aic_linkedplatform::preidle() {
  systemsshow(false);
  if (since(preidlestart) < WAIT_MS) return;
  CameraManager::getinstance().changecamera(CAMERA_PLAYER_ID, true);
  changestate("idle");
}
