/*
 * Keeps the cameras in a map by id and runs them in a fixed order: the current one first, then
 * those that follow the heroine unseen, then the effects laid over the current pose. init fills
 * the map and must run before a camera can be changed or updated; clear empties it, and an empty
 * map is how update and changecamera tell that no level is loaded. The cameras read the world
 * through this class, where a filled feed wins over the world's own value. Starting a shake or a
 * counter swing only records its settings and start time; update then moves the camera step by
 * step until the time is up.
 */
#include "cameras/cameramanager.h"

#include "core/gameparams.h"
#include "app/inputmanager.h"  // the numbered input actions
#include "core/numbertext.h"
#include "cameras/deadcamera.h"
#include "cameras/followcamera.h"
#include "cameras/heroinesubject.h"
#include "cameras/lateralcamera.h"
#include "cameras/onrailscamera.h"
#include "cameras/shadowmapcamera.h"
#include "cameras/sphericalcamera.h"
#include "cameras/tourcamera.h"
#include "characters/minion.h"
#include "characters/player.h"
#include "platform/timer.h"
#include "render/device.h"
#include "scripting/console.h"
#include "scripting/scriptmanager.h"
#include "world/controllableobject.h"
#include "world/gameobj.h"
#include "world/gameworld.h"
#include "world/scenemanager.h"

namespace {

constexpr float workingfov = 1.2217305f;  // 70 degrees
constexpr float onrailsfov = 1.5707964f;  // 90 degrees
constexpr float workingnear = 0.3f;
constexpr float workingfar = 125;

void reportfailure(const std::string& text) { CConsole::getinstance().print("<FAILED> " + text, 255, 0, 0); }

}  // namespace

CameraManager& CameraManager::getinstance() {
  static CameraManager instance;
  return instance;
}

CameraManager::CameraManager() = default;

CameraManager::~CameraManager() = default;

// The count wraps to 0 after 2^32 ms, about 49.7 days. Subtracting in uint32_t still gives the
// true gap: a start of 4294967290 read at 4 gives 10 ms.
uint32_t CameraManager::now() { return timeGetTime(); }

bool CameraManager::isvalidid(int id) { return id >= 0 && id < CAMERA_COUNT; }

// Replaces whatever cameras an earlier level left, so pointers taken from getcamera before this
// call no longer hold.
void CameraManager::init() {
  cameras.clear();
  cameras[CAMERA_FREE] = std::make_unique<CameraFree>();
  cameras[CAMERA_COMBAT] = std::make_unique<CameraCombat>();
  cameras[CAMERA_NOTSOFREE] = std::make_unique<CameraNotSoFree>();
  cameras[CAMERA_TOUR] = std::make_unique<CameraTour>();
  cameras[CAMERA_BURIED] = std::make_unique<CameraBuried>();
  cameras[CAMERA_ONRAILS] = std::make_unique<CameraOnrails>();
  cameras[CAMERA_ONRAILS2] = std::make_unique<CameraOnrails>();
  cameras[CAMERA_SHADOWMAP] = std::make_unique<CameraShadowmap>();
  cameras[CAMERA_SPHERICAL] = std::make_unique<CameraSpherical>();
  cameras[CAMERA_ROLLER] = std::make_unique<CameraRoller>();
  cameras[CAMERA_LATERAL] = std::make_unique<CameraLateral>();
  cameras[CAMERA_BURIEDLATERAL] = std::make_unique<CameraLateral>();
  cameras[CAMERA_DEAD] = std::make_unique<CameraDead>();

  const float aspect = static_cast<float>(gameparams.width) / static_cast<float>(gameparams.height);
  // This first pose looks along upaux and is degenerate; every camera that is
  // drawn gets a proper pose first, from its update or from changecamera.
  for (auto& [id, camera] : cameras) {
    camera->setprojection(workingfov, aspect, workingnear, workingfar);
    camera->setlookat(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(0, 1, 0));
  }
  cameras[CAMERA_SHADOWMAP]->setprojection(workingfov, aspect, workingnear, workingfar);
  // Must follow the loop, which gave every camera 70 degrees. The second on-rails camera (6)
  // shares the class but keeps the 70.
  cameras[CAMERA_ONRAILS]->setprojection(onrailsfov, aspect, workingnear, workingfar);

  onfoot = CAMERA_FREE;
  buried = CAMERA_BURIED;
  shakeon = false;
  counteron = false;
  current = CAMERA_FREE;
  standin.reset();
  worldheroine.reset();
  // Comes last because it passes on the matrices that the projection and pose calls above have
  // set.
  handtodevice(cameras[CAMERA_FREE].get());
}

void CameraManager::clear() {
  cameras.clear();
  worldheroine.reset();
  shakeon = false;
  counteron = false;
}

GameCamera* CameraManager::getcamera(int id) const {
  auto it = cameras.find(id);
  if (it != cameras.end()) return it->second.get();
  reportfailure("Camera " + itos(id) + " does not exist");
  return nullptr;
}

GameCamera* CameraManager::getcurrentcamera() const {
  auto it = cameras.find(current);
  return it != cameras.end() ? it->second.get() : nullptr;
}

CameraFree* CameraManager::getfreecamera() const {
  return static_cast<CameraFree*>(getcamera(CAMERA_FREE));
}

CameraOnrails* CameraManager::getonrailscamera() const {
  return static_cast<CameraOnrails*>(getcamera(CAMERA_ONRAILS));
}

CameraLateral* CameraManager::getlateralcamera(int id) const {
  // Only these two ids hold a CameraLateral, so the cast below would be wrong for another id.
  if (id != CAMERA_LATERAL && id != CAMERA_BURIEDLATERAL) return nullptr;
  return static_cast<CameraLateral*>(getcamera(id));
}

void CameraManager::update(float dt) {
  if (cameras.empty()) return;
  // current is a key of the filled map here: only init and changecamera set it, and changecamera
  // refuses ids outside the range.
  getcurrentcamera()->update(dt);
  cameras[CAMERA_SHADOWMAP]->update(dt);
  // The free camera follows the heroine behind the scenes whichever camera is
  // current, and so runs twice in a frame in which it is current.
  cameras[CAMERA_FREE]->update(dt);
  // Runs before the effects, so the shake or counter step added in this frame is not copied. While
  // the tour is current nothing is handed on, and the buried and on-rails cameras keep the pose
  // they had.
  if (current != CAMERA_TOUR) synctakeovers();
  if (shakeon) shakestep(dt);
  if (counteron) counterstep();
}

// The cameras that may take over next start from the current view.
void CameraManager::synctakeovers() {
  const GameCamera* from = getcurrentcamera();
  const D3DXVECTOR3 eye = from->eye, target = from->target, up(0, 1, 0);
  // The current camera is left out so that its own up vector is not overwritten with (0, 1, 0).
  // The tour needs no such test, as update does not call this while it is current.
  if (current != CAMERA_BURIED) cameras[CAMERA_BURIED]->setlookat(eye, target, up);
  cameras[CAMERA_TOUR]->setlookat(eye, target, up);
  if (current != CAMERA_ONRAILS) cameras[CAMERA_ONRAILS]->setlookat(eye, target, up);
}

void CameraManager::changecamera(int id, bool keepinput) {
  if (!isvalidid(id)) {
    reportfailure("Camera " + itos(id) + " does not exist");
    return;
  }
  if (cameras.empty()) {
    reportfailure("No cameras before the level is loaded");
    return;
  }
  if (id != CAMERA_BURIED && id != CAMERA_ONRAILS2 && id != CAMERA_BURIEDLATERAL) onfoot = id;
  // The old camera's derived up, not its upaux, so the view does not jump.
  const GameCamera* old = getcurrentcamera();
  GameCamera* next = cameras[id].get();
  next->setlookat(old->eye, old->target, old->up);
  current = id;
  handtodevice(next);
  // A start of 0 makes the idle time exceed the 3500 ms limit at once, so the camera closes in on
  // a standing heroine without the wait.
  if (id == CAMERA_FREE) getfreecamera()->idlestart = 0;
  if (CInputManager* in = input()) in->inputenabled = keepinput || id == CAMERA_FREE;
}

void CameraManager::setburiedcamera(int id) {
  if (!isvalidid(id)) {
    reportfailure("Camera " + itos(id) + " does not exist");
    return;
  }
  // Stored even while she is on foot, so that getburiedcamera can report it later; the switch
  // below happens only while she is buried.
  buried = id;
  if (heroine().isburied()) changecamera(id, true);
}

// Amplitudes are distances and speeds are distances per second. Calling again during a shake
// restarts the time and the travel but not the directions, so the first swing may go either way.
void CameraManager::startshake(float zamp, float upamp, float zspd, float upspd, float durationMs) {
  zamplitude = zamp;
  upamplitude = upamp;
  zspeed = zspd;
  upspeed = upspd;
  shakeduration = durationMs;
  ztravelled = uptravelled = 0;
  shakeon = true;
  shakestart = now();
}

// Out by the amplitude (plus at most one step), turn, back, turn, and so on,
// over the current camera's own update of the frame.
void CameraManager::shakestep(float dt) {
  if (elapsed(shakestart, shakeduration)) {
    shakeon = false;
    return;
  }
  GameCamera* camera = getcurrentcamera();
  D3DXVECTOR3 E = camera->eye, T = camera->target;
  const D3DXVECTOR3 U = camera->upaux;
  // An amplitude of 0 or below turns its axis off. Eye and target move together, so the view
  // slides without turning.
  if (upamplitude > 0) {
    if (upamplitude > uptravelled) {
      const float s = upspeed * dt;
      const D3DXVECTOR3 move = U * (updirection ? s : -s);
      E += move;
      T += move;
      uptravelled += s;
    } else {
      uptravelled = 0;
      updirection = !updirection;
    }
  }
  if (zamplitude > 0) {
    // With amplitude 0.3, speed 6 and dt 0.02 each step is 0.12: the travel goes 0.12, 0.24, 0.36,
    // and the next update only turns round without moving.
    if (zamplitude > ztravelled) {
      const float s = zspeed * dt;
      E.z += zdirection ? s : -s;
      T.z += zdirection ? s : -s;
      ztravelled += s;
    } else {
      ztravelled = 0;
      zdirection = !zdirection;
    }
  }
  camera->setlookat(E, T, U);
}

void CameraManager::startcountercam(float durationMs, Minion*) {
  counteron = true;
  counterduration = durationMs;
  counterstart = now();
}

// Swings the current camera to the heroine's nearer side, 5 units out,
// looking toward the room centre.
void CameraManager::counterstep() {
  if (elapsed(counterstart, counterduration)) {
    counteron = false;
    return;
  }
  const CEntidad3D& her = heroine().getentity();
  GameCamera* camera = getcurrentcamera();
  D3DXVECTOR3 side = her.isonright(camera->eye) ? her.right : -her.right;
  // Made unit length so that the factor 5.0 below is a true distance.
  D3DXVec3Normalize(&side, &side);
  const D3DXVECTOR3 wanted = her.position + side * 5.0f;
  const D3DXVECTOR3 focus = roomcentre() * 0.99f + her.position * 0.01f;
  // Each update covers 5% of the way, so a gap of 10 becomes 9.5, then 9.025. The share is per
  // update and takes no account of dt.
  camera->setlookat(camera->eye * 0.95f + wanted * 0.05f, camera->target * 0.95f + focus * 0.05f,
                    D3DXVECTOR3(0, 1, 0));
}

void CameraManager::handtodevice(GameCamera* camera) { setcameratransforms(camera->view, camera->projection); }

// The wrapper is replaced when the world has another heroine and dropped by init and clear, so
// fetch the reference anew instead of storing it.
CameraSubject& CameraManager::heroine() {
  if (feeds.heroine) return *feeds.heroine;
  Player* her = CGameWorld::getinstance().heroine;
  if (!her) return standin;
  if (!worldheroine || !worldheroine->isof(her)) worldheroine = std::make_unique<HeroineSubject>(her);
  return *worldheroine;
}

CInputManager* CameraManager::input() const {
  return feeds.input ? feeds.input : CGameWorld::getinstance().input;
}

int32_t CameraManager::mousedx() const {
  return feeds.mousedx ? *feeds.mousedx : CGameWorld::getinstance().mousedeltas[0];
}

int32_t CameraManager::mousedy() const {
  return feeds.mousedy ? *feeds.mousedy : CGameWorld::getinstance().mousedeltas[1];
}

bool CameraManager::activewithin(uint32_t ms) const {
  // Without input the player has never steered the camera.
  return input() && now() - input()->lastactivity <= ms;
}

bool CameraManager::isdown(int action) const { return input() && input()->isdown(action); }

// Having no input manager counts as enabled, unlike isdown, which is then false.
bool CameraManager::inputenabled() const { return !input() || input()->inputenabled; }

D3DXVECTOR3 CameraManager::roomcentre() const {
  return feeds.roomcentre ? *feeds.roomcentre : CGameWorld::getinstance().roomcenter;
}

const CEntidad3D* CameraManager::findminion(const std::string& name) const {
  if (feeds.findminion) return feeds.findminion(name);
  for (const Minion* minion : CGameWorld::getinstance().minions)
    if (minion->name == name) return minion;
  return nullptr;
}

const CEntidad3D* CameraManager::findobject(const std::string& name) const {
  if (feeds.findobject) return feeds.findobject(name);
  const auto& objects = CSceneManager::getinstance().objects;
  auto it = objects.find(name);
  // An entry with a null pointer counts as not found and falls through to the script manager's
  // lookup.
  if (it != objects.end() && it->second) return it->second;
  return CScriptManager::getinstance().getcontroller(name);
}
