/*
 * Brings a level up and takes it down through named steps, each announced to ontrace before it
 * runs. Loading fetches the managers and creates the physics world, has the managers load, creates
 * the heroine, copies the scene's and scripts' objects into the level lists and puts the bodies
 * from those lists into the physics world. Unloading takes bodies out while their owners still
 * exist and deletes the physics world last. The dynamicsworld pointer ties this together: non-null
 * means loaded, and addtophysics and removefromphysics do nothing without it.
 */
#include "world/gameworld.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <ctime>

#include "core/crand.h"
#include "app/gsengine.h"  // the level index and the state manager's input
#include "app/statemanager.h"  // the input manager the world wires
#include "cameras/cameramanager.h"
#include "characters/aic_player.h"
#include "characters/animationloader.h"
#include "characters/combatcensus.h"
#include "characters/minion.h"
#include "characters/player.h"
#include "characters/weaponmanager.h"
#include "render/coremodelmanager.h"
#include "render/hudmanager.h"
#include "render/lightmanager.h"
#include "render/logicmeshmanager.h"
#include "render/meshmanager.h"
#include "render/particlemanager.h"
#include "render/texturemanager.h"
#include "scripting/console.h"
#include "scripting/scriptmanager.h"
#include "sound/soundmanager.h"
#include "world/collisiongroups.h"
#include "world/controllableobject.h"
#include "world/logicbox.h"
#include "world/scenegrid.h"
#include "world/scenemanager.h"
#include "world/spawnpoint.h"

// Bullet's contact-added callback hands over wrappers of the two objects; the
// contact rule works on the objects themselves, as it was written.
bool contactadded(btManifoldPoint& point, const btCollisionObjectWrapper* a, int parta, int indexa,
                  const btCollisionObjectWrapper* b, int partb, int indexb) {
  return CGameWorld::oncontactadded(point, a->getCollisionObject(), parta, indexa, b->getCollisionObject(),
                                    partb, indexb);
}

CGameWorld& CGameWorld::getinstance() {
  static CGameWorld instance;
  return instance;
}

// The default source counts whole seconds, so two loads within the same second seed the generator
// alike; replacing seedsource before a load fixes its seed.
CGameWorld::CGameWorld() : seedsource([] { return static_cast<uint32_t>(std::time(nullptr)); }) {}

// A level still loaded when the process ends is left to the process's end:
// the managers that its unload would call may already be gone.
CGameWorld::~CGameWorld() = default;

void CGameWorld::loadlevel() {
  if (isloaded()) unloadlevel();
  step("srand", [&] { csrand(seedsource()); });
  step("CGameWorld::init", [&] { init(); });
  step("TParticleManager::load", [&] { particles->load(64); });
  step("CScriptManager::init", [&] { scripts->init(); });
  step("TLightManager::load", [&] { lights->load(); });
  step("CSceneManager::load", [&] { scene->load(); });
  step("CWeaponManager::load", [&] { weapons->load(); });
  step("CameraManager::init", [&] { cameras->init(); });
  step("CConsole::init", [&] { console->init(); });
  step("CSoundManager::load", [&] { sound->load(); });
  step("CHudManager::load", [&] { hud->load(); });
  step("Player::init", [&] { createheroine(); });
  // The scene and the scripts have to be loaded by now, since their maps are copied, and the
  // heroine has to exist, since the first checkpoint reads her maximum life and special without a
  // null check.
  step("CGameWorld::buildlevellists", [&] { buildlevellists(); });
  step("LogicBox::reset", [&] { resettriggers(); });
  step("CGameWorld::addlevelbodies", [&] { addlevelbodies(); });
  input = GSEngine::getinstance().statemanager().input;
  step("TParticleSystem::lessbyname", [&] {
    // Stable, so systems that compare equal keep the order they had.
    std::stable_sort(particles->systems.begin(), particles->systems.end(), TParticleSystem::lessbyname);
  });
}

void CGameWorld::init() {
  frametime = 0;
  levelclock = 0;
  mousedeltas[0] = mousedeltas[1] = 0;
  scene = &CSceneManager::getinstance();
  cameras = &CameraManager::getinstance();
  scripts = &CScriptManager::getinstance();
  sound = &CSoundManager::getinstance();
  characterloader = &AnimationLoader::getinstance();
  hud = &CHudManager::getinstance();
  coremodels = &CCoreModelManager::getinstance();
  meshes = &CMeshManager::getinstance();
  textures = &CTextureManager::getinstance();
  logicmeshes = &CLogicMeshManager::getinstance();
  weapons = &CWeaponManager::getinstance();
  lights = &TLightManager::getinstance();
  // TGameObj::draw returns at once while this is null, so no level object draws before the new
  // level's effect is set.
  effect = nullptr;
  census = &CCombatCensus::getinstance();
  input = GSEngine::getinstance().statemanager().input;
  console = &CConsole::getinstance();
  particles = &TParticleManager::getinstance();

  tuning = TRenderTuning();
  lastcornerjitter = 0;
  glowdistance = 8.0f;
  raisingpoisonheight = 0;
  liquidendheight = 0;
  enemiesenabled = shadersenabled = statsenabled = collisionwalls = false;
  minioncount = 0;
  createphysics();
}

void CGameWorld::createphysics() {
  // The sweep covers 1000 units each way from the origin and holds at most 16384 proxies; Bullet
  // clamps boxes beyond the range to its edge.
  broadphase = new btAxisSweep3(btVector3(-1000, -1000, -1000), btVector3(1000, 1000, 1000), 16384);
  // The heroine's character controller moves a ghost object, which needs the
  // pairs that overlap it.
  ghostpaircallback = new btGhostPairCallback();
  broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(ghostpaircallback);
  collisionconfiguration = new btDefaultCollisionConfiguration();
  dispatcher = new btCollisionDispatcher(collisionconfiguration);
  solver = new btSequentialImpulseConstraintSolver();
  dynamicsworld = new btDiscreteDynamicsWorld(dispatcher, broadphase, solver, collisionconfiguration);
  dynamicsworld->setGravity(btVector3(0, -9.8f, 0));
  dynamicsworld->setDebugDrawer(&debugdrawer);
  // This pointer is global to Bullet, not part of this world, and is called only for contacts
  // where a body carries the custom material callback flag.
  gContactAddedCallback = contactadded;
}

void CGameWorld::createheroine() {
  heroine = new Player();
  heroine->setaicontroller(new aic_player());
  heroine->init();
  heroine->setpose(D3DXVECTOR3(0, 0, 0), 0, false, false);
  heroine->placebody();
}

// init turned all four switches off; here only enemiesenabled stays off. Since reset already
// activates each box, the call to on adds just its console line.
void CGameWorld::resettriggers() {
  enemiesenabled = false;
  shadersenabled = statsenabled = collisionwalls = true;
  for (auto& [name, box] : scripts->triggers) {
    box->reset();
    box->on();
  }
}

// Bullet treats mass 0 as static, so the inertia stays zero. With no motion state, the pose is
// written straight to the body. The body keeps only a pointer to the shape, which therefore has to
// outlive it.
btRigidBody* CGameWorld::createrigidbody(float mass, const btTransform& pose, btCollisionShape* shape) {
  btVector3 inertia(0, 0, 0);
  if (mass != 0) shape->calculateLocalInertia(mass, inertia);
  auto* body = new btRigidBody(mass, nullptr, shape, inertia);
  body->setWorldTransform(pose);
  return body;
}

bool CGameWorld::isrunning() const {
  const CHudManager& layers = hud ? *hud : CHudManager::getinstance();
  return !layers.tipsshown && !layers.pauseshown;
}

void CGameWorld::addtophysics(btCollisionObject* body, int group, int mask) {
  // A body already in the world (it has a broadphase handle) is not added
  // again: a second entry would corrupt the broadphase.
  if (!body || !dynamicsworld || body->getBroadphaseHandle()) return;
  // addCollisionObject would leave a moving rigid body without gravity and out of the list that
  // the simulation step moves.
  if (btRigidBody* rigid = btRigidBody::upcast(body))
    dynamicsworld->addRigidBody(rigid, group, mask);
  else
    dynamicsworld->addCollisionObject(body, group, mask);
}

void CGameWorld::removefromphysics(btCollisionObject* body) {
  // Bullet clears the handle on removal, so removing a body twice, or one that was never added,
  // does nothing.
  if (!body || !dynamicsworld || !body->getBroadphaseHandle()) return;
  if (btRigidBody* rigid = btRigidBody::upcast(body))
    dynamicsworld->removeRigidBody(rigid);
  else
    dynamicsworld->removeCollisionObject(body);
}

void CGameWorld::unloadlevel() {
  if (!isloaded()) return;
  // Comes before the deletes: a body freed while still listed would leave the dynamics world with
  // a dangling pointer.
  step("remove bodies", [&] {
    for (TGameObj* object : staticobjects) removefromphysics(object->getbody());
    for (Minion* minion : minions) removefromphysics(minion->body);
    for (ControllableObject* object : controllables) removefromphysics(object->getbody());
    if (heroine) removefromphysics(heroine->body);
  });
  step("delete heroine", [&] {
    delete heroine;
    // getheroineposition tests this pointer, so between levels it answers false instead of reading
    // a deleted object.
    heroine = nullptr;
  });
  step("CTextureManager::releaseall", [&] { textures->releaseall(); });
  step("CMeshManager::releaseall", [&] { meshes->releaseall(); });
  step("CScriptManager::clear", [&] { scripts->clear(); });
  step("CWeaponManager::clear", [&] { weapons->clear(); });
  step("CSceneManager::clear", [&] { scene->clear(); });
  step("CameraManager::clear", [&] { cameras->clear(); });
  step("CSoundManager::shutdown", [&] { sound->shutdown(); });
  step("AnimationLoader::reset", [&] { characterloader->reset(); });
  step("CCoreModelManager::releaseall", [&] { coremodels->releaseall(); });
  step("CHudManager::clear", [&] { hud->clear(); });
  step("CCombatCensus::clear", [&] { census->clear(); });
  // Of these lists, only the minions and the spawn points are deleted element by element. The
  // object, trigger, terrain and navigation lists hold pointers copied from the managers' maps, so
  // they are just emptied.
  step("delete minions and spawn points", [&] {
    for (Minion* minion : minions) delete minion;
    minions.clear();
    removalqueue.clear();
    for (TSpawnPoint* spawn : spawnpoints) delete spawn;
    spawnpoints.clear();
    staticobjects.clear();
    staticglow.clear();
    staticplain.clear();
    alphatest.clear();
    controllableglow.clear();
    controllableplain.clear();
    controllables.clear();
    triggers.clear();
    terrainobjects.clear();
    navigationobjects.clear();
    playerspawns.clear();
  });
  step("CConsole::clear", [&] { console->clear(); });
  step("TParticleManager::clear", [&] { particles->clear(); });
  step("TLightManager::clear", [&] { lights->clear(); });
  step("delete grids", [&] {
    delete terraingrid;
    delete navigationgrid;
    terraingrid = navigationgrid = nullptr;
  });
  step("delete physics", [&] { destroyphysics(); });
}

void CGameWorld::destroyphysics() {
  // The dynamics world refers to the others, so it goes first.
  delete dynamicsworld;
  delete solver;
  // The dispatcher uses memory pools that belong to the collision configuration, so it is deleted
  // first.
  delete dispatcher;
  delete collisionconfiguration;
  delete broadphase;
  // Has to outlive the broadphase, whose pair cache points to it.
  delete ghostpaircallback;
  dynamicsworld = nullptr;
  solver = nullptr;
  dispatcher = nullptr;
  collisionconfiguration = nullptr;
  broadphase = nullptr;
  ghostpaircallback = nullptr;
  gContactAddedCallback = nullptr;
}
