// The level's thirteen cameras by id and the current one, which the renderer
// draws with. Each frame it updates the current camera and the two that always
// follow the heroine (free and shadow map), hands the current pose to the
// cameras that take over from it, and lays the shake and the counter-attack
// camera over the current camera. Every change of camera goes through
// changecamera, which starts the new camera from the old one's pose.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "cameras/camerafeeds.h"
#include "cameras/camerastandin.h"
#include "cameras/gamecamera.h"

class CameraFree;
class HeroineSubject;
class CameraOnrails;
class CameraLateral;
class Minion;

enum TCameraId {
  CAMERA_FREE = 0,
  CAMERA_COMBAT = 1,
  CAMERA_NOTSOFREE = 2,
  CAMERA_TOUR = 3,
  CAMERA_BURIED = 4,
  CAMERA_ONRAILS = 5,
  CAMERA_ONRAILS2 = 6,
  CAMERA_SHADOWMAP = 7,
  CAMERA_SPHERICAL = 8,
  CAMERA_ROLLER = 9,
  CAMERA_LATERAL = 10,
  CAMERA_BURIEDLATERAL = 11,
  CAMERA_DEAD = 12,
  CAMERA_COUNT = 13,
};

class CameraManager {
 public:
  static CameraManager& getinstance();
  ~CameraManager();
  CameraManager(const CameraManager&) = delete;
  CameraManager& operator=(const CameraManager&) = delete;

  // Level load, after the scene: creates the cameras with their projections
  // and first pose; camera 0 becomes current.
  void init();
  // Level unload: deletes every camera.
  void clear();
  void update(float dt);

  // Ids outside 0 to 12 are refused with a report and change nothing.
  void changecamera(int id, bool keepinput);
  GameCamera* getcurrentcamera() const;
  // Null, with a report, for an id outside 0 to 12 or before init.
  GameCamera* getcamera(int id) const;
  int getcurrentid() const { return current; }
  int getburiedcamera() const { return buried; }
  // Switches at once when the heroine is buried.
  void setburiedcamera(int id);
  int getfootcamera() const { return onfoot; }

  CameraFree* getfreecamera() const;
  CameraOnrails* getonrailscamera() const;
  // Camera 10 or 11.
  CameraLateral* getlateralcamera(int id) const;

  void startshake(float zamp, float upamp, float zspd, float upspd, float durationMs);
  // The enemy is not used by the camera.
  void startcountercam(float durationMs, Minion* enemy);

  // What the cameras read around them: the world's unless a test sets its own.
  TCameraFeeds feeds;
  // Followed while the world has no heroine.
  CameraStandIn standin;

  // The reads of the feeds.
  CameraSubject& heroine();
  CInputManager* input() const;
  int32_t mousedx() const;
  int32_t mousedy() const;
  // True while the mouse or the right stick moved within the last ms
  // milliseconds; never without input.
  bool activewithin(uint32_t ms) const;
  bool isdown(int action) const;
  bool inputenabled() const;
  D3DXVECTOR3 roomcentre() const;
  const CEntidad3D* findminion(const std::string& name) const;
  const CEntidad3D* findobject(const std::string& name) const;

  // The millisecond clock as the cameras read it: readings are compared only
  // by their unsigned difference, which holds every millisecond for the whole
  // run and across the clock's wrap.
  static uint32_t now();
  // Whether ms milliseconds have passed since the reading start; a duration of
  // zero or below has always passed.
  static bool elapsed(uint32_t start, float ms) { return static_cast<double>(now() - start) >= ms; }

  float zamplitude = 0;
  float upamplitude = 0;
  float zspeed = 0;
  float upspeed = 0;
  bool zdirection = false;
  bool updirection = false;
  bool shakeon = false;
  float ztravelled = 0;
  float uptravelled = 0;
  float shakeduration = 0;
  uint32_t shakestart = 0;
  bool counteron = false;
  float counterduration = 0;
  uint32_t counterstart = 0;

 private:
  CameraManager();
  static bool isvalidid(int id);
  void handtodevice(GameCamera* camera);
  void synctakeovers();
  void shakestep(float dt);
  void counterstep();

  std::map<int, std::unique_ptr<GameCamera>> cameras;
  // The world's heroine as the cameras read her; made again for a new heroine.
  std::unique_ptr<HeroineSubject> worldheroine;
  int current = CAMERA_FREE;
  int buried = CAMERA_BURIED;
  int onfoot = CAMERA_FREE;
};
