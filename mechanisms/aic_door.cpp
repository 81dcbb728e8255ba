// The doors' travels, gear directions, sounds, shakes and dust: the gate's
// last step is clipped in both directions, so every open and close ends
// exactly on the travel and a cycle returns the gate to where it started.
#include "mechanisms/aic_door.h"

#include "cameras/cameramanager.h"
#include "mechanisms/controllerfactory.h"
#include "render/particlesystem.h"
#include "sound/soundmanager.h"
#include "world/controllableobject.h"

namespace {

const char* const L = "spinningleft";
const char* const R = "spinningright";

// Each gear here reverses between opening and closing, and each numbered pair turns in opposite
// directions. At a speed of 2 the 5.2 of travel takes 2.6 seconds either way.
const TDoorShape DOOR1 = {5.2f, 1, true,
                          {{"-horgear1", R, L},
                           {"-horgear2", L, R},
                           {"-vergear1", R, L},
                           {"-vergear2", L, R},
                           {"-cylinder1", R, L},
                           {"-cylinder2", L, R}}};
// Unlike on DOOR1, "-vergear1" and "-vergear2" turn the same way as each other.
const TDoorShape DOOR2 = {3.6f, 1, true,
                          {{"-horgear1", R, L},
                           {"-horgear2", L, R},
                           {"-vergear1", R, L},
                           {"-vergear2", R, L},
                           {"-cylinder1", R, L},
                           {"-cylinder2", L, R},
                           {"-topgear", L, R}}};
// The six "-vergear" parts turn right in both directions; just the two cylinders reverse. With a
// speed of 2.5 the gate rises in 11.7 / 2.5 = 4.68 seconds and, at three times the rate, comes
// down in 1.56.
const TDoorShape DOORBIG = {11.7f, 3, false,
                            {{"-vergear0", R, R},
                             {"-vergear1", R, R},
                             {"-vergear2", R, R},
                             {"-vergear3", R, R},
                             {"-vergear4", R, R},
                             {"-vergear5", R, R},
                             {"-cylinder0", R, L},
                             {"-cylinder1", L, R}}};

// A camera shake: z and up amplitudes, z and up speeds, duration in ms.
struct TShake {
  float zamp, upamp, zspeed, upspeed, ms;
  void start() const { CameraManager::getinstance().startshake(zamp, upamp, zspeed, upspeed, ms); }
};
// The thud of door1 and door2 coming down.
constexpr TShake DOOR_SHUT = {0, 0.1f, 0, 2.5f, 350};
// The big door's long rumble while it rises, and its thud at either end.
constexpr TShake BIGDOOR_RISING = {0, 0.02f, 0, 0.5f, 4700};
constexpr TShake BIGDOOR_STOP = {0, 0.2f, 0, 2.5f, 350};

// Covers the rest states of all three doors, so the shared enter can stop the gears for any of
// them; "endclosed" is registered by door1 alone.
bool isrest(const std::string& state) {
  return state == "idleopened" || state == "idleclosed" || state == "endclosed";
}

void play(const char* sound) { CSoundManager::getinstance().playsound(sound); }

}  // namespace

// The shape is kept by reference, so it has to outlive the door; the constants above do.
aic_door::aic_door(float s, const TDoorShape& d) : speed(s), shape(d) { skipentryonce = true; }

void aic_door::init() {
  aicontroller::init();
  registerstate("open", &aic_door::open);
  registerstate("close", &aic_door::close);
  registerstate("idleopened", &aic_door::waitforcommand);
  if (shape.dustoffclosed)
    registerstate("idleclosed", &aic_door::dustoff);
  else
    registerstate("idleclosed", &aic_door::waitforcommand);
  // This drops any systems handed over earlier, so takeresources has to come after init.
  for (TParticleSystem*& d : dust) d = nullptr;
  changestate("idleclosed");
}

void aic_door::takeresources(const TControllerResources& given) {
  for (int i = 0; i < 3; ++i) {
    // An absent system leaves its slot as it was, and the others keep their own index.
    if (!given.systems[i]) continue;
    dust[i] = given.systems[i];
    switchoff(dust[i]);
  }
}

void aic_door::bind() {
  // A gear that isn't found still takes its place, which keeps gears[i] matched to shape.gears[i].
  // The list is only appended to, so bind must run once: a second pass would send enter beyond the
  // end of the shape's list.
  for (const TDoorGear& g : shape.gears) gears.push_back(findcontrollable(named(g.suffix), {L, R, "stopped"}));
  gate = findsceneobject(named("-gate"));
}

void aic_door::enter(const std::string& state) {
  // Bounded by the gears bound so far, so a state entered before bind commands none.
  for (size_t i = 0; i < gears.size(); ++i) {
    if (state == "open") command(gears[i], shape.gears[i].opening);
    if (state == "close") command(gears[i], shape.gears[i].closing);
    if (isrest(state)) command(gears[i], "stopped");
  }
  entered(state);
}

void aic_door::restartdust() {
  for (TParticleSystem* d : dust) restart(d);
}

void aic_door::open() {
  bool ended;
  // The distance counts from where the gate stands when the state begins, not from a stored
  // position, so opens and closes must alternate from rest to bring it back. With 5.2 to travel
  // and 1 per frame, five frames make 5 and the sixth is cut to 0.2.
  const float step = clippedstep(travelled, shape.travel, speed * dt, &ended);
  // Without a gate the travel still counts, so the door reaches its rest state on time.
  if (gate) movewithbody(gate, gate->up * step);
  if (ended) changestate("idleopened");
}

void aic_door::close() {
  bool ended;
  const float step = clippedstep(travelled, shape.travel, shape.closingfactor * speed * dt, &ended);
  if (gate) movewithbody(gate, -gate->up * step);
  // Each override of closed has to change the state, or the door would stay in "close".
  if (ended) closed();
}

void aic_door::dustoff() {
  for (TParticleSystem* d : dust) switchoff(d);
}

aic_door1::aic_door1(float s) : aic_door(s, DOOR1) { id = "door1"; }

void aic_door1::init() {
  // The rest after a close, where no handler switches the dust off.
  registerstate("endclosed", &aic_door1::waitforcommand);
  aic_door::init();
}

void aic_door1::entered(const std::string& state) {
  if (state == "open") {
    play("door_open");
    restartdust();
  } else if (state == "idleclosed") {
    play("door_open");
    restartdust();
  } else if (state == "endclosed") {
    play("door_open");
  }
}

// The dust is restarted here and the sound comes from entering "endclosed", so commanding that
// state directly would give the sound without dust or shake.
void aic_door1::closed() {
  DOOR_SHUT.start();
  restartdust();
  changestate("endclosed");
}

aic_door2::aic_door2(float s) : aic_door(s, DOOR2) { id = "door2"; }

void aic_door2::entered(const std::string& state) {
  if (state == "open") {
    play("door_open");
    restartdust();
  } else if (state == "idleclosed") {
    play("door_open");
  }
}

void aic_door2::closed() {
  DOOR_SHUT.start();
  restartdust();
  play("door_open");
  changestate("idleclosed");
}

aic_doorbig::aic_doorbig(float s) : aic_door(s, DOORBIG) { id = "doorbig"; }

void aic_doorbig::entered(const std::string& state) {
  if (state == "open") {
    play("Engranaje 02");
    play("elevator_stop");
    // The rumble's length is fixed and does not follow the speed: a slower door outlasts it, and a
    // faster one reaches its stop first.
    BIGDOOR_RISING.start();
  } else if (state == "close") {
    play("Engranaje 02");
  } else if (isrest(state)) {
    // Ends the sound begun by either "open" or "close", whichever led to this rest.
    CSoundManager::getinstance().stopsound("Engranaje 02");
    play("elevator_stop");
    BIGDOOR_STOP.start();
  }
}
