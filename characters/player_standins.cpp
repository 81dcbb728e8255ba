// Stand-ins for the operations of the heroine's agent that her controller
// calls, until the characters work lands with the real agent. They follow the
// agent's rules for placement, forms, the teleport search, the gauges and
// revival as far as the placeholder agent (no model, one body) allows.
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "app/angles.h"
#include "cameras/cameramanager.h"
#include "characters/player.h"
#include "render/particlemanager.h"
#include "scripting/scriptmanager.h"
#include "sound/soundmanager.h"
#include "world/collisiongroups.h"
#include "world/gameobj.h"
#include "world/gameworld.h"

namespace {

// From the body's origin (the capsule's centre) down to her feet: radius 0.35 plus half height 0.5.
constexpr float capsulereach = 0.85f;

// Her effects as the agent makes them: instance name, particle model, behaviour.
const char* const effecttable[][3] = {
    {"pasos_Ketrel", "pisadas", "common"},
    {"Ketrel_walk", "blow_dust", "common"},
    {"Ketrel_walk_polen", "blow_polen", "common"},
    {"Ketrel_walk_buried", "circular_rock2", "circular"},
    {"Ketrel_buried_polen", "blow_polen2", "common"},
    {"Ketrel_landing", "circular_dust", "circular"},
    {"Ketrel_doublejump", "circular_cloud", "circular"},
    {"Ketrel_doublejump2", "u_dj_leaves_jump", "circular"},
    {"Ketrel_jump", "circular_cloud", "circular"},
    {"Ketrel_bury", "pop_rock", "common"},
    {"Ketrel_bury2", "circular_dust", "circular"},
    {"Ketrel_bury3", "circular_rock", "circular"},
    {"Ketrel_kick_r", "spherical_spark", "spherical"},
    {"Ketrel_kick_l", "spherical_spark", "spherical"},
    {"Ketrel_kick_r_dust", "circular_dust", "circular"},
    {"Ketrel_kick_l_dust", "circular_dust", "circular"},
    {"Ketrel_kick_r_glass", "spherical_glass", "common"},
    {"Ketrel_kick_l_glass", "spherical_glass", "common"},
    {"Ketrel_counter", "counter_wave", "common"},
    {"Ketrel_damage1", "u_damage_leaves", "spherical"},
    {"Ketrel_damage2", "u_damage_leaves2", "spherical"},
    {"Ketrel_upward", "u_upward", "common"},
    {"Ketrel_upward2", "u_upward2", "circular"},
    {"Ketrel_downward", "u_downward", "common"},
    {"Ketrel_downward2", "m_hit_ground2", "circular"},
    {"Ketrel_kick_r_shield", "u_hit_shield", "common"},
    {"Ketrel_evasion_move", "spherical_polen", "spherical"},
    {"Ketrel_foot_r", "air_cut", "common"},
    {"Ketrel_foot_l", "air_cut", "common"},
    {"Ketrel_teleport_flower_bury", "Ketrel_teleport_flower_bury", "common"},
    {"Ketrel_teleport_flower_unbury", "Ketrel_teleport_flower_unbury", "common"},
    {"Ketrel_specialbar_thigh_r", "special_bar_glow", "common"},
    {"backtrack_points", "backtrack_points", "common"},
};

// Can be null, so each use tests it first.
btDiscreteDynamicsWorld* physics() { return CGameWorld::getinstance().dynamicsworld; }

// With row vectors, the rows of a world matrix are the object's axes in world space. Normalizing
// removes any scale, so offsets along them are in world units.
D3DXVECTOR3 row(const D3DXMATRIX& m, int r) {
  D3DXVECTOR3 v(m.m[r][0], m.m[r][1], m.m[r][2]);
  D3DXVec3Normalize(&v, &v);
  return v;
}

}  // namespace

Player::~Player() {
  // The world keeps a plain pointer to the action. Left registered, it would be called after the
  // controller is freed.
  if (charactercontroller && actioninworld && physics()) physics()->removeAction(charactercontroller.get());
}

// Needs the body in place already: it is cast to a ghost object and its shape to a convex one,
// with no test for null.
void Player::initstandins() {
  D3DXQuaternionIdentity(&basequat);
  D3DXQuaternionIdentity(&turnquat);
  // A quarter turn, in radians.
  desiredyaw = 1.5707964f;
  auto* ghost = static_cast<btPairCachingGhostObject*>(body);
  charactercontroller = std::make_unique<mossvale::btKinematicCharacterController>(
      ghost, static_cast<btConvexShape*>(ghost->getCollisionShape()), 0.35f, 1);
  if (physics()) {
    physics()->addAction(charactercontroller.get());
    // Records whether the world holds the action, so that adds and removals stay paired. If there
    // is no world yet, towalkingform registers it later.
    actioninworld = true;
  }
  // The table's columns follow createsystem's arguments: instance name, model, and behaviour last.
  for (const auto& effect : effecttable)
    TParticleManager::getinstance().createsystem(effect[0], effect[1], position, D3DXVECTOR3(0, 0, 0), false,
                                                 effect[2]);
}

void Player::updateframe(float dt) {
  // Animations advance first, so the controller's update sees this frame's pose. Velocity must be
  // final before setbodyvelocity hands it on.
  animations.update(dt);
  update(dt);
  if (walking) {
    applyrootmotion(dt);
    setbodyvelocity(velocity, desiredyaw, dt);
  }
  aic_player* c = getplayercontroller();
  if (c) {
    c->powerupbonus = c->powerupbonus > 0 ? c->powerupbonus - c->powerupamount * dt * 0.05f : 0;
    c->powerdownpenalty = c->powerdownpenalty > 0 ? c->powerdownpenalty - c->powerdownamount * dt * 0.35f : 0;
  }
  refillflash = std::max(0.0f, refillflash - 1.75f * dt);
}

// Sets her pose only and leaves the body where it is; syncbody moves both. A relative point or yaw
// is added to the current one, an absolute one replaces it, and the yaw is wrapped either way.
void Player::setpose(const D3DXVECTOR3& point, float newyaw, bool relativeposition, bool relativeyaw) {
  position = relativeposition ? position + point : point;
  yaw = wrapangle(relativeyaw ? yaw + newyaw : newyaw);
  const D3DXVECTOR3 yaxis(0, 1, 0);
  D3DXQuaternionRotationAxis(&basequat, &yaxis, yaw);
  D3DXQUATERNION rotation;
  // The product applies the yaw first and the tilt second, so the tilt's axis is a world axis and
  // does not turn with her heading.
  D3DXQuaternionMultiply(&rotation, &basequat, &turnquat);
  D3DXQuaternionNormalize(&rotation, &rotation);
  D3DXMATRIX turn, translation;
  D3DXMatrixRotationQuaternion(&turn, &rotation);
  D3DXMatrixTranslation(&translation, position.x, position.y, position.z);
  // Rotation comes before translation, so she turns about her own position. The other order would
  // swing her around the world's origin.
  world = turn * translation;
  // Refreshed on every pose, because placeonbody, the camera and the effects measure their offsets
  // along these axes.
  right = row(world, 0);
  up = row(world, 1);
  front = row(world, 2);
  orientation = turn;
}

void Player::syncbody(const D3DXVECTOR3& point, float newyaw, bool relativeposition, bool relativeyaw) {
  setpose(point, newyaw, relativeposition, relativeyaw);
  if (!body) return;
  btTransform pose = body->getWorldTransform();
  D3DXQUATERNION rotation;
  D3DXQuaternionMultiply(&rotation, &basequat, &turnquat);
  D3DXQuaternionNormalize(&rotation, &rotation);
  pose.setRotation(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w));
  btVector3 origin = pose.getOrigin();
  // A relative move shifts the body by the same amount and so keeps its offset: position y 0 and
  // body y 0.85, moved up by 0.1, become 0.1 and 0.95. An absolute move puts the body's origin on
  // position itself.
  pose.setOrigin(relativeposition ? origin + btVector3(point.x, point.y, point.z)
                                  : btVector3(position.x, position.y, position.z));
  body->setWorldTransform(pose);
}

// Adds a turn after those already gathered, and renormalizes so rounding does not build up over
// many calls. The matrix and axes show it only at the next setpose.
void Player::tilt(const D3DXVECTOR3& axis, float angle) {
  D3DXQUATERNION turn;
  D3DXQuaternionRotationAxis(&turn, &axis, angle);
  D3DXQuaternionMultiply(&turnquat, &turnquat, &turn);
  D3DXQuaternionNormalize(&turnquat, &turnquat);
}

void Player::cleartilt() {
  D3DXQuaternionIdentity(&turnquat);
  // Posed again at once, with absolute values, so the axes lose the tilt without her moving or
  // turning.
  setpose(position, yaw, false, false);
}

void Player::applyrootmotion(float) {}

void Player::placeonbody(float newyaw, bool relativeyaw) {
  // Her feet are found from the capsule's centre along the up vector she had before this call: a
  // centre at y 2 gives feet at y 1.15. Without a body, getbodyorigin adds the same reach, the two
  // cancel, and she stays put.
  setpose(getbodyorigin() - up * capsulereach, newyaw, false, relativeyaw);
}

void Player::setbodyvelocity(const D3DXVECTOR3& v, float newyaw, float dt) {
  if (body) {
    btTransform pose = body->getWorldTransform();
    // The body turns about her own up vector, so it stays in line with her when she is tilted.
    pose.setRotation(btQuaternion(btVector3(up.x, up.y, up.z), newyaw));
    body->setWorldTransform(pose);
  }
  if (charactercontroller) charactercontroller->setVelocityForTimeInterval(btVector3(v.x, v.y, v.z), dt);
  // Her pose follows where the body really is, not where the velocity would take it, so a blocked
  // move does not push her through a wall.
  placeonbody(newyaw, false);
}

void Player::syncbodyposition() { setbodyorigin(position); }

// Keeps the body's rotation and does not touch her position. Callers that need both to agree must
// pose her too.
void Player::setbodyorigin(const D3DXVECTOR3& origin) {
  if (!body) return;
  btTransform pose = body->getWorldTransform();
  pose.setOrigin(btVector3(origin.x, origin.y, origin.z));
  body->setWorldTransform(pose);
}

D3DXVECTOR3 Player::getbodyorigin() const {
  if (!body) return position + up * capsulereach;
  const btVector3& o = body->getWorldTransform().getOrigin();
  return D3DXVECTOR3(o.x(), o.y(), o.z());
}

void Player::towalkingform() {
  // The actioninworld test makes repeated calls harmless; registered twice, the controller would
  // be updated twice in each physics step.
  if (charactercontroller && !actioninworld && physics()) {
    physics()->addAction(charactercontroller.get());
    actioninworld = true;
  }
  buriedmodelshown = false;
}

void Player::toburiedform() {
  if (charactercontroller && actioninworld && physics()) {
    // With the action gone, the physics step no longer drives the body through the character
    // controller while she is buried.
    physics()->removeAction(charactercontroller.get());
    actioninworld = false;
  }
  buriedmodelshown = true;
}

bool Player::findteleport(const D3DXVECTOR3& where) {
  // Takes the first spot in list order that passes, not the nearest: with a limit of 3, a spot at
  // 2.5 listed before one at 1 is chosen. A distance equal to the limit still counts.
  for (TGameObj* spot : CScriptManager::getinstance().teleports) {
    if (!spot || !(spot->response & RESPONSE_TELEPORT) || !spot->teleportenabled) continue;
    D3DXVECTOR3 apart = spot->position - where;
    if (D3DXVec3Length(&apart) > teleportdistance) continue;
    // A spot without a partner leads nowhere and is not a find.
    TGameObj* partner = pairedteleport(spot);
    if (!partner) continue;
    teleporttarget = partner;
    return true;
  }
  return false;
}

TGameObj* Player::pairedteleport(const TGameObj* spot) const {
  if (!spot) return nullptr;
  // Only the id is compared, so a partner whose own teleportenabled is false is still returned.
  for (TGameObj* other : CScriptManager::getinstance().teleports)
    if (other && other != spot && other->teleportid == spot->teleportid) return other;
  return nullptr;
}

void Player::refillspecial(float current) {
  // The caller's level decides whether there was anything to refill: 99 gives flash, glow and
  // sound, 100 gives none. The gauge ends at 100 in both cases.
  if (current < 100) {
    refillflash = 1;
    if (TParticleSystem* bar = geteffect("Ketrel_specialbar_thigh_r")) bar->restart();
    CSoundManager::getinstance().playsound("green_bar_reload");
  }
  special = 100;
}

void Player::setspecial(float value) { special = std::clamp(value, 0.0f, 100.0f); }

bool Player::isburied() const {
  const std::string state = getstate();
  return state == "idleburied" || state == "walkburied" || state == "unbury" || state == "backtrack";
}

void Player::revive() {
  CSoundManager::getinstance().restoremusic();
  if (charactercontroller) charactercontroller->m_canJump = charactercontroller->m_doubleJumpAllowed = true;
  changestate("idle");
  // Cleared after the state change, so that neither the fall that killed her nor the change itself
  // leaves her moving.
  velocity = D3DXVECTOR3(0, 0, 0);
  const CSaveGame& checkpoint = CGameWorld::getinstance().savegame;
  // Has to match the yaw given to syncbody, since setbodyvelocity imposes desiredyaw on the next
  // walking frame and would turn her away from the checkpoint's heading.
  desiredyaw = checkpoint.getyaw();
  life = std::clamp(checkpoint.getlife(), 0.0f, 100.0f);
  syncbody(checkpoint.getposition(), checkpoint.getyaw(), false, false);
  CameraManager& cameras = CameraManager::getinstance();
  cameras.changecamera(checkpoint.getcamera(), true);
  // Comes after syncbody, which renews position and front. At the origin facing (0,0,1), the first
  // point is (0,0,-2), two units behind her.
  if (GameCamera* camera = cameras.getcurrentcamera())
    camera->setlookat(position - front * 2, position, D3DXVECTOR3(0, 1, 0));
}

TParticleSystem* Player::geteffect(const std::string& effect) const {
  // Searches every system the manager holds, not just hers, and stops at the first with that name.
  for (TParticleSystem* system : TParticleManager::getinstance().systems)
    if (system->name == effect) return system;
  return nullptr;
}
