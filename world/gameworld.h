// The running level: the managers it wires together, the rendering values
// shared by scripts and the renderer, the level clock, the physics world, the
// heroine, the minions and their spawn points, and the lists that the renderer
// and the frame walk. The in-level state loads a level on entry, updates it
// every frame and unloads it on leaving.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "app/savegame.h"  // the world holds the level's checkpoint record
#include "platform/d3dx.h"
#include "render/physicsdebugdrawer.h"
#include "world/rendertuning.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btGhostPairCallback;
class btManifoldPoint;
class btRigidBody;
class btSequentialImpulseConstraintSolver;
class btTransform;

class AnimationLoader;
class CameraManager;
class CCombatCensus;
class CConsole;
class CCoreModelManager;
class CHudManager;
class CInputManager;
class CLogicMeshManager;
class CMeshManager;
class ControllableObject;
class CSceneManager;
class CScriptManager;
class CSoundManager;
class CTextureManager;
class CWeaponManager;
class LogicBox;
class Minion;
class Player;
class TerrainObj;
class TGameObj;
class TLightManager;
class TLogicObj;
class TParticleManager;
class TSceneGrid;
struct TSpawnPoint;

class CGameWorld {
 public:
  // The fixed step, in seconds, in which the physics world moves.
  static constexpr float physicsstep = 1.0f / 60;

  static CGameWorld& getinstance();
  ~CGameWorld();

  // Level load and unload, each in its fixed order; a load while a level is
  // still loaded unloads that one first.
  void loadlevel();
  void unloadlevel();
  bool isloaded() const { return dynamicsworld != nullptr; }
  // One frame of the level; nothing while no level is loaded.
  void update(float dt);
  // False while the HUD shows its tips panel or its pause screen.
  bool isrunning() const;

  // A rigid body of that mass (inertia from the shape unless the mass is 0)
  // at the pose, not yet in the physics world; the caller owns it.
  btRigidBody* createrigidbody(float mass, const btTransform& pose, btCollisionShape* shape);
  // A body into the physics world with its group and mask, as a rigid body
  // when it is one, unless it is in it already; and out of it again only when
  // it is in it (a hidden object's is not).
  void addtophysics(btCollisionObject* body, int group, int mask);
  void removefromphysics(btCollisionObject* body);
  // Adds minion index's body, when it has one and it is not in the physics
  // world yet, to the physics world as a character.
  void addminionbody(int index);
  // One minion at spawn point index now, whatever its flags; its index in the minions.
  int spawnminion(int index);
  // Spawns at the first spawn point of that point's name; with none, spawns
  // nothing and returns the last minion's index (-1 with no minions).
  int spawnminionbyname(const TSpawnPoint* spawn);
  // Queues the minion for deletion at the end of the frame and counts the
  // kill; a minion already queued is not counted again.
  void removeminion(Minion* minion, bool countkill);

  // Steps of the load and of the frame, each also usable on its own.
  void init();
  void buildlevellists();
  // The scene loader's render list of the listed objects, sorted.
  void buildrenderlist();
  void spawnminions();
  void addlevelbodies();
  void deletequeuedminions();
  void checkkillmilestones();
  void updateglow();

  // The contact rule: hazards and pick-ups touched by the heroine act on her.
  // Object A is tested first for the level object's flag. Always false: the
  // contact point is left as it is.
  static bool oncontactadded(btManifoldPoint& point, const btCollisionObject* a, int parta, int indexa,
                             const btCollisionObject* b, int partb, int indexb);

  TRenderTuning tuning;

  // Level state.
  uint32_t lastcornerjitter = 0;
  // Radius of the "prox" glow.
  float glowdistance = 8.0f;
  float raisingpoisonheight = 0;
  float liquidendheight = 0;
  float frametime = 0;
  // Seconds of frames that ran the level.
  float levelclock = 0;
  D3DXVECTOR3 roomcenter;
  D3DXVECTOR3 savedroomcenter;
  std::vector<Minion*> minions;
  std::vector<Minion*> removalqueue;
  std::vector<TGameObj*> staticobjects;
  std::vector<TGameObj*> staticglow;
  std::vector<TGameObj*> staticplain;
  std::vector<TGameObj*> alphatest;
  std::vector<ControllableObject*> controllableglow;
  std::vector<ControllableObject*> controllableplain;
  std::vector<ControllableObject*> controllables;
  std::vector<LogicBox*> triggers;
  // Owned.
  std::vector<TSpawnPoint*> spawnpoints;
  std::vector<TerrainObj*> terrainobjects;
  std::vector<TLogicObj*> navigationobjects;
  int32_t kills = 0;
  CSaveGame savegame;
  std::vector<D3DXVECTOR3> playerspawns;
  // Owned.
  Player* heroine = nullptr;

  // The managers, fetched at every load.
  CSceneManager* scene = nullptr;
  CameraManager* cameras = nullptr;
  CScriptManager* scripts = nullptr;
  CSoundManager* sound = nullptr;
  AnimationLoader* characterloader = nullptr;
  CHudManager* hud = nullptr;
  CCoreModelManager* coremodels = nullptr;
  CMeshManager* meshes = nullptr;
  CTextureManager* textures = nullptr;
  CLogicMeshManager* logicmeshes = nullptr;
  CWeaponManager* weapons = nullptr;
  TLightManager* lights = nullptr;
  // Set by the in-level state after the load.
  LPD3DXEFFECT effect = nullptr;
  CCombatCensus* census = nullptr;
  CInputManager* input = nullptr;
  CConsole* console = nullptr;
  TParticleManager* particles = nullptr;

  int32_t mousedeltas[2] = {0, 0};

  // The physics world, all owned while a level is loaded.
  btDiscreteDynamicsWorld* dynamicsworld = nullptr;
  btBroadphaseInterface* broadphase = nullptr;
  btDefaultCollisionConfiguration* collisionconfiguration = nullptr;
  btCollisionDispatcher* dispatcher = nullptr;
  btSequentialImpulseConstraintSolver* solver = nullptr;
  btGhostPairCallback* ghostpaircallback = nullptr;
  DXDebugDrawer debugdrawer;

  // Debug switches of the scripts.
  bool enemiesenabled = false;
  bool shadersenabled = true;
  bool statsenabled = true;
  bool collisionwalls = true;

  // Owned.
  TSceneGrid* terraingrid = nullptr;
  TSceneGrid* navigationgrid = nullptr;

  // Seam: the seed of the random generator at load (the calendar time).
  std::function<uint32_t()> seedsource;
  // Seam for tests: told the name of every manager call of the load, the
  // frame and the unload, in the order they are made.
  std::function<void(const char*)> ontrace;

 private:
  CGameWorld();
  template <class Step>
  void step(const char* name, Step&& run) {
    if (ontrace) ontrace(name);
    run();
  }
  void createphysics();
  void destroyphysics();
  void createheroine();
  void resettriggers();
  Minion* makeminion(TSpawnPoint& spawn);
  void forgetminion(Minion* minion);
  void easeworldlook();
  // The running number of the next minion; 0 at every load.
  int32_t minioncount = 0;
};
