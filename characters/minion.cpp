/*
 * Runs an enemy as an agent with two ways of moving. Normally the controller's displacement and
 * the animation's root motion move the agent, and its capsule is placed after it; in fall mode
 * Bullet moves the capsule and the agent takes its pose. Setup builds the model, the body, the
 * controller and the effects in that order, but does not itself add the body to the physics world.
 * Hits and script calls change life or ask the controller for another state.
 */
#include "characters/minion.h"

#include <btBulletDynamicsCommon.h>
#include <cal3d/bone.h>
#include <cal3d/skeleton.h>

#include "characters/calmixer.h"
#include "characters/player.h"
#include "core/numbertext.h"
#include "render/coremodelmanager.h"
#include "scripting/reportlines.h"
#include "scripting/scriptstatechange.h"
#include "sound/soundmanager.h"
#include "world/aicontroller.h"
#include "world/collisiongroups.h"
#include "world/gameworld.h"
#include "world/physicsconversions.h"

namespace {

// The capsule of a minion and of the boss: end-sphere radius, distance
// between the two centres, mass.
constexpr float minionradius = 0.5f, minionheight = 1.0f, minionmass = 20;
// These are the minion's values times bossscale: 0.5, 1 and 20 times 1.45 give 0.725, 1.45 and 29.
// Change them together.
constexpr float bossradius = 0.725f, bossheight = 1.45f, bossmass = 29;
constexpr float bossscale = 1.45f;
constexpr float bossshortdamage = 15, bosslightdamage = 15, bossheavydamage = 25;
// Static and character object: the world's characters do not push it.
constexpr int walkingflags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CHARACTER_OBJECT;
// The physics groups a thrown minion collides with: static and kinematic.
constexpr int fallmask = GROUP_STATIC | GROUP_KINEMATIC;
// The throw: speed away from the heroine, extra upward speed, bounce.
constexpr float throwspeed = 6, throwlift = 2.5f, throwrestitution = 2.0f;
constexpr float throwccdthreshold = 1.0f, throwccdradius = 0.2f;
// The flag of the impacts that hurt a minion (the level's hazards).
constexpr int hurtingimpact = 2;

}  // namespace

Minion::Minion(int32_t id_) : id(id_) { name = "minion" + itos(id_); }

void Minion::init() {
  primarycoremodel = CCoreModelManager::getinstance().getcoremodel("minion");
  primarymodel.reset(primarycoremodel ? primarycoremodel->createmodel() : nullptr);
  currentcoremodel = primarycoremodel;
  currentmodel = primarymodel.get();

  const float r = boss ? bossradius : minionradius, h = boss ? bossheight : minionheight;
  btTransform pose;
  transformfrommatrix(pose, world);
  btRigidBody* rigid =
      CGameWorld::getinstance().createrigidbody(boss ? bossmass : minionmass, pose, new btCapsuleShape(r, h));
  // Kept as void*, so whoever reads it back must cast to GameAgent*, the exact type given here.
  rigid->setUserPointer(static_cast<GameAgent*>(this));
  rigid->setCollisionFlags(walkingflags);
  rigid->setActivationState(ISLAND_SLEEPING);
  body = rigid;
  // Half the capsule's full length, so a sphere of this radius encloses it: 0.5 + 0.5 = 1, for the
  // boss 1.45.
  radius = r + h / 2;

  GameAgentFSM::init();
  glowon = true;
  createeffects();
  if (boss) {
    scale = bossscale;
    shortdamage = bossshortdamage;
    lightdamage = bosslightdamage;
    heavydamage = bossheavydamage;
  }
}

void Minion::update(float dt) {
  GameAgentFSM::update(dt);
  // velocity is added to the position without dt, so it is this frame's displacement and is
  // constrained before the move.
  if (wallsliding && controllerstate() != "statue") velocity = constrainmove(velocity, true);
  if (fallmode) {
    followbody();
  } else {
    moveandsetyaw(position + velocity, desiredyaw);
    applyrootmotion();
    placebody();
  }
  placeeffects();
}

// Root motion comes in the model's axes and is turned by yaw into the world's, so it runs after
// update's own move and turn. The mesh check here does not depend on wallsliding.
void Minion::applyrootmotion() {
  if (!currentmodel || !currentmodel->getmixer()) return;
  const CalVector& delta = currentmodel->getmixer()->getRootTranslationDelta();
  D3DXVECTOR3 local(delta.x, delta.y, delta.z), d;
  D3DXMATRIX turn;
  D3DXMatrixRotationAxis(&turn, &up, yaw);
  D3DXVec3TransformNormal(&d, &local, &turn);
  if (controllerstate() != "statue") d = constrainmove(d, false);
  moveandturn(position + d, 0);
}

void Minion::placebody() {
  if (!body) return;
  D3DXVECTOR3 root(0, 0, 0);
  if (currentmodel && currentmodel->getSkeleton() && !currentmodel->getSkeleton()->getVectorBone().empty()) {
    const CalVector& t = currentmodel->getSkeleton()->getVectorBone()[0]->getTranslation();
    root = D3DXVECTOR3(t.x, t.y, t.z);
  }
  D3DXMATRIX placed = orientation;
  placed._41 = position.x + root.x;
  placed._42 = position.y + root.y;
  placed._43 = position.z + root.z;
  placed._44 = 1;
  btTransform pose;
  transformfrommatrix(pose, placed);
  body->setWorldTransform(pose);
}

void Minion::followbody() {
  if (!body) return;
  D3DXMATRIX m;
  matrixfromtransform(m, body->getWorldTransform());
  setfrommatrix(m);
}

void Minion::changecontroller(const std::string& state) {
  if (controller && controller->hasstate(state)) controller->changestate(state);
}

// For an ordinary minion, life 5 and damage 8 give 0, and the state asked for is still
// processimpact; death is not decided here. The boss loses no life to any attack.
void Minion::receivehit(TAttackInfo hit) {
  lasthit = hit.attack;
  if (!boss) {
    setlife(life - hit.damage);
    changecontroller("processimpact");
  } else if (hit.attack == "upward" && controllerstate() == "deathknockdown") {
    changecontroller("predead");
  } else {
    CSoundManager::getinstance().playsound("hit_inmune_boss");
  }
}

void Minion::processimpact(float damage, int flags) {
  // The flag is a single bit: flags of 3 hurt, flags of 5 do not.
  if (!(flags & hurtingimpact) || boss) return;
  setlife(life - damage);
  changecontroller("processimpact");
}

void Minion::die() {
  if (controllerstate() == "dead") {
    reportfailed("Current minion's state is already 'dead'");
    return;
  }
  life = 0;
  changecontroller("dead");
  reportok("State of this minion has changed to 'dead'");
}

void Minion::receivecounter(const std::string&) { changecontroller("processcounter"); }

void Minion::setposition(const D3DXVECTOR3& point, float newyaw, bool relative, bool turn) {
  D3DXVECTOR3 target = relative ? position + point : point;
  if (turn)
    moveandturn(target, newyaw);
  else
    moveandsetyaw(target, newyaw);
  // The body turns and moves with the agent at once, so that no body stays
  // behind at the origin until the first update (the physics steps first).
  placebody();
}

// Bullet gives an object its broadphase handle when it is added to a world and clears it on
// removal.
bool Minion::bodyinphysics() const { return body && body->getBroadphaseHandle(); }

void Minion::removebodyfromphysics() {
  btDiscreteDynamicsWorld* physics = CGameWorld::getinstance().dynamicsworld;
  if (physics && bodyinphysics()) physics->removeCollisionObject(body);
}

void Minion::addbodytophysics(int group, int mask, bool rigid) {
  btDiscreteDynamicsWorld* physics = CGameWorld::getinstance().dynamicsworld;
  if (!physics || !body || bodyinphysics()) return;
  btRigidBody* asrigid = rigid ? btRigidBody::upcast(body) : nullptr;
  if (asrigid)
    physics->addRigidBody(asrigid, group, mask);
  else
    physics->addCollisionObject(body, group, mask);
}

// The body leaves the world and comes back because Bullet takes its group and mask, and whether to
// simulate it, when it is added; the static flag has to go before that. fallmode is not set here:
// until it is, update keeps placing the body over the physics.
void Minion::startfall() {
  btRigidBody* rigid = btRigidBody::upcast(body);
  if (!rigid) return;
  removebodyfromphysics();
  rigid->setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
  addbodytophysics(GROUP_CHARACTER, fallmask, true);
  const Player* heroine = CGameWorld::getinstance().heroine;
  // With the minion at (3, 0, 4) and the heroine at the origin, away is (0.6, 0, 0.8) and the
  // velocity (3.6, 2.5, 4.8). Without a heroine, or at her very position, away stays zero and the
  // throw goes straight up.
  D3DXVECTOR3 a = position - (heroine ? heroine->position : position), away(0, 0, 0);
  if (D3DXVec3Length(&a) > 0) D3DXVec3Normalize(&away, &a);
  rigid->setRestitution(throwrestitution);
  rigid->setLinearFactor(btVector3(1, 1, 1));
  rigid->setLinearVelocity(btVector3(throwspeed * away.x, throwspeed * away.y + throwlift, throwspeed * away.z));
  rigid->setAngularVelocity(btVector3(0, 0, 0));
  rigid->setCcdMotionThreshold(throwccdthreshold);
  rigid->setCcdSweptSphereRadius(throwccdradius);
  // The body was put to sleep in init and has to be woken to move. An unforced activation works
  // only because the static flag is gone.
  rigid->activate(false);
}

void Minion::wander() {
  if (!scriptacceptsstate(controller.get(), name, "createwaypoint")) return;
  changestate("createwaypoint");
  reportok("State of the minion has changed to 'wander'");
}

void Minion::gotoposition(const D3DXVECTOR3& p) {
  if (!scriptacceptsstate(controller.get(), name, "seekpoint")) return;
  changestate("seekpoint");
  reportok("Minion moved to pos (" + ftos(p.x) + ", " + ftos(p.y) + ", " + ftos(p.z) + ")");
}

void Minion::stareatplayer() {
  // Checked first so that a repeated call is reported as failed and does not enter the state
  // again.
  if (controllerstate() == "stareatplayer") {
    reportfailed("Current minion's state is already 'stareatplayer'");
    return;
  }
  if (!scriptacceptsstate(controller.get(), name, "stareatplayer")) return;
  changestate("stareatplayer");
  reportok("State of the minion has changed to 'stareatplayer'");
}
