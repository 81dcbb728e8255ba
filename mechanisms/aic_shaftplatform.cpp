// Platforms A and C: their move tables, terrain switches, side views, sounds
// and the heroine's loss of balance. The light follows the platform through
// its base position, from which the light's own update places it each frame;
// the light manager keeps its lights at fixed addresses, so the reference
// taken at the hand-over stays good while the scene appends more.
#include "mechanisms/aic_shaftplatform.h"

#include <algorithm>
#include <cmath>

#include "cameras/cameramanager.h"
#include "cameras/lateralcamera.h"
#include "characters/aic_player.h"
#include "characters/player.h"
#include "mechanisms/controllerfactory.h"
#include "mechanisms/platformboard.h"
#include "render/light.h"
#include "render/lightmanager.h"
#include "sound/soundmanager.h"
#include "world/controllableobject.h"
#include "world/gameworld.h"
#include "world/logicobj.h"
#include "world/scenemanager.h"

namespace {

// The side view's camera.
constexpr int CAMERA_LATERAL_ID = 10;
// The rate of the shaft platforms in units per second.
constexpr float SHAFT_RATE = 20;

const TShaftPlatform PLATFORM_A = {
    "room2-platformA", 47.3f, "Switch03", "toptotal", "terrain_platformA", {false, true, false}, 15.5f, 26, -52,
    true, false, "bottomtotal",
    {
        {"toptotal", "platformB", {"right", "half_left"}, true, 47.3f, 1, "bottomtotal", {false, false, true}},
        {"toptotal", "platformB", {"left", "half_right"}, true, 38.8f, 1, "bottompartial", {true, false, false}},
        {"bottomtotal", nullptr, {nullptr, nullptr}, true, 47.3f, -1, "toptotal", {false, true, false}},
        {"bottompartial", nullptr, {nullptr, nullptr}, true, 38.8f, -1, "toptotal", {false, true, false}},
    }};

const TShaftPlatform PLATFORM_C = {
    "room2-platformC", 47, "Switch01", "bottomtotal", "terrain_platformC", {true, false, false}, 18, -20, -52,
    false, true, "bottompartial",
    {
        {"bottomtotal", nullptr, {nullptr, nullptr}, true, 47, 1, "toptotal", {false, true, false}},
        {"toptotal", "platformB", {"left", "half_right"}, true, 47, -1, "bottomtotal", {true, false, false}},
        {"toptotal", "platformB", {"right", "half_left"}, true, 38.5f, -1, "bottompartial", {false, false, true}},
        {"bottompartial", nullptr, {nullptr, nullptr}, true, 38.5f, 1, "toptotal", {false, true, false}},
    }};

}  // namespace

aic_shaftplatform::aic_shaftplatform(const TShaftPlatform& s)
    : aic_linkedplatform(s.id, s.firsttarget, SHAFT_RATE, s.lever, s.start, s.moves), shape(s) {}

void aic_shaftplatform::init() {
  light = nullptr;
  for (TParticleSystem*& p : systems) p = nullptr;
  aic_linkedplatform::init();
}

void aic_shaftplatform::takeresources(const TControllerResources& given) {
  for (int i = 0; i < 3; ++i)
    if (given.systems[i]) systems[i] = given.systems[i];
  if (given.light) light = given.light;
}

void aic_shaftplatform::bound() {
  const auto& terrain = CSceneManager::getinstance().terrain;
  for (int i = 0; i < 3; ++i) {
    const std::string name = shape.terrainprefix + std::string("_") + std::to_string(i + 1);
    auto it = terrain.find(name);
    if (it == terrain.end() || !it->second)
      reportmissing(name);
    else
      terrains[i] = it->second;
  }
  setterrains(shape.bindterrains);
}

void aic_shaftplatform::setterrains(const bool on[3]) {
  for (int i = 0; i < 3; ++i) {
    if (!terrains[i]) continue;
    if (on[i])
      terrains[i]->activate();
    else
      terrains[i]->deactivate();
  }
}

void aic_shaftplatform::premoveentered() {
  CameraManager& cameras = CameraManager::getinstance();
  if (CameraLateral* side = cameras.getlateralcamera(CAMERA_LATERAL_ID)) {
    side->distance = shape.cameradistance;
    side->baseyaw = shape.camerayaw;
    side->yawfreedom = 0;
    side->basepitch = shape.camerapitch;
    side->pitchfreedom = 0;
    side->interpolate = false;
  }
  cameras.changecamera(CAMERA_LATERAL_ID, false);
}

void aic_shaftplatform::moveentered() { CSoundManager::getinstance().playsound("Engranaje 02"); }

void aic_shaftplatform::movechosen(const TPlatformMove& row) { setterrains(row.terrains); }

void aic_shaftplatform::turnheroine() {
  Player* heroine = CGameWorld::getinstance().heroine;
  const D3DXVECTOR3& hers = heroine->front;
  const D3DXVECTOR3& its = object()->front;
  const float lengths = D3DXVec3Length(&hers) * D3DXVec3Length(&its);
  // A front of no length gives no angle to turn by.
  if (!(lengths > 0)) return;
  const float cosine = std::clamp(D3DXVec3Dot(&hers, &its) / lengths, -1.0f, 1.0f);
  const float angle = std::acos(cosine);
  heroine->moveandturn(heroine->position, -angle * static_cast<float>(-direction));
}

void aic_shaftplatform::movestarted() {
  const bool right = (direction > 0) == shape.rightwhenforward;
  command(gear1, right ? "spinningright" : "spinningleft");
  command(gear2, right ? "spinningright" : "spinningleft");
  Player* heroine = CGameWorld::getinstance().heroine;
  // The loss of balance is a state of her on foot: not while buried or dead.
  if (!heroine || !heroine->walking || !(heroine->getlife() > 0) || !heroine->getplayercontroller()) return;
  if (shape.turnsheroine) turnheroine();
  heroine->getplayercontroller()->changestate("imbalancein");
}

void aic_shaftplatform::preidleentered() {
  CSoundManager& sounds = CSoundManager::getinstance();
  const bool bell = board.get(named("")) == shape.bellat;
  if (!shape.turnsheroine) {
    // Platform A.
    sounds.pausesound("Engranaje 02");
    sounds.playsound("elevator_stop");
    if (bell) sounds.playsound("Bell drum, high");
  } else {
    sounds.playsound("elevator_stop");
    if (bell) sounds.playsound("Bell drum, high");
    sounds.pausesound("Engranaje 02");
  }
}

void aic_shaftplatform::carry(const D3DXVECTOR3& d) {
  for (TParticleSystem* p : systems) translate(p, d);
  if (light) {
    light->position += d;
    light->baseposition += d;
  }
}

void aic_shaftplatform::systemsshow(bool on) {
  for (int i = 1; i < 3; ++i) on ? switchon(systems[i]) : switchoff(systems[i]);
}

aic_platformA::aic_platformA() : aic_shaftplatform(PLATFORM_A) {}

aic_platformC::aic_platformC() : aic_shaftplatform(PLATFORM_C) {}

void aic_platformC::init() {
  aic_shaftplatform::init();
  // The light of the (empty) light name, which normally is none.
  light = TLightManager::getinstance().findlight(lightname);
}
