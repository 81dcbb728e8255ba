// The altar: its systems are kept off every frame while it is inactive; the
// change to "active" lights them, spins both gears right, makes the altar glow
// and shakes the camera for two seconds.
#include "mechanisms/aic_altar1.h"

#include "cameras/cameramanager.h"
#include "mechanisms/controllerfactory.h"
#include "world/controllableobject.h"

namespace {

// The shake of an altar lighting up: z and up amplitudes, z and up speeds, duration.
constexpr float SHAKE_Z_AMPLITUDE = 0;
constexpr float SHAKE_UP_AMPLITUDE = 0.05f;
constexpr float SHAKE_Z_SPEED = 0;
constexpr float SHAKE_UP_SPEED = 2;
constexpr float SHAKE_MS = 2000;

}  // namespace

aic_altar1::aic_altar1() {
  id = "altar1";
  skipentryonce = true;
}

void aic_altar1::init() {
  aicontroller::init();
  registerstate("active", &aic_altar1::waitforcommand);
  registerstate("inactive", &aic_altar1::altaroff);
  object()->glowon = false;
  systems[0] = systems[1] = nullptr;
  changestate("inactive");
}

void aic_altar1::takeresources(const TControllerResources& given) {
  for (int i = 0; i < 2; ++i) {
    if (!given.systems[i]) continue;
    systems[i] = given.systems[i];
    switchoff(systems[i]);
  }
}

void aic_altar1::bind() {
  gear0 = findcontrollable(named("-gear0"), {"spinningright", "stopped"});
  gear1 = findcontrollable(named("-gear1"), {"spinningright", "stopped"});
}

void aic_altar1::enter(const std::string& state) {
  if (state == "active") {
    for (TParticleSystem* system : systems) switchon(system);
    command(gear0, "spinningright");
    command(gear1, "spinningright");
    object()->glowon = true;
    CameraManager::getinstance().startshake(SHAKE_Z_AMPLITUDE, SHAKE_UP_AMPLITUDE, SHAKE_Z_SPEED, SHAKE_UP_SPEED,
                                            SHAKE_MS);
  } else if (state == "inactive") {
    command(gear0, "stopped");
    command(gear1, "stopped");
    object()->glowon = false;
  }
}

void aic_altar1::altaroff() {
  for (TParticleSystem* system : systems) switchoff(system);
}
