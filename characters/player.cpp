/*
 * Keeps one pose for the heroine and two sets of body and model, with body, currentmodel and
 * currentcoremodel pointing at the set in use. init makes both sets and puts the walking body into
 * the physics world; towalkingform and toburiedform swap them, handing the body's origin over.
 * setpose turns a point and a yaw into the world matrix and the axis vectors. syncbody and
 * placebody push the pose out to the body, while placeonbody and setbodyvelocity read it back from
 * the body that physics has moved.
 */
#include "characters/player.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>
#include <cal3d/bone.h>
#include <cal3d/skeleton.h>

#include "core/angles.h"
#include "core/combatparams.h"
#include "characters/kinematiccharactercontroller.h"
#include "platform/timer.h"
#include "render/coremodelmanager.h"
#include "world/gameworld.h"

namespace {

// D3DXQUATERNION's default constructor leaves its fields unset, so the constructor below needs a
// ready value for its initializers.
D3DXQUATERNION identityquaternion() {
  D3DXQUATERNION q;
  D3DXQuaternionIdentity(&q);
  return q;
}

btQuaternion physicsquaternion(const D3DXQUATERNION& q) { return btQuaternion(q.x, q.y, q.z, q.w); }

}  // namespace

// Both rotations must be identity before setpose runs, because it multiplies them into the world
// matrix.
Player::Player() : yawrotation(identityquaternion()), tiltrotation(identityquaternion()) {
  setpose(D3DXVECTOR3(195.833f, -42.6848f, -100.967f), 0, false, false);
  visible = true;
  D3DXQuaternionIdentity(&basequat);
  D3DXQuaternionIdentity(&turnquat);
}

Player::~Player() {
  // The action leaves the physics world before the controller is deleted, or the world would keep
  // a dangling pointer to it.
  removeaction();
  delete charactercontroller;
  charactercontroller = nullptr;
  // The body not in use; the other goes with the agent.
  freebody(body == walkingbody ? buriedbody : walkingbody);
  walkingbody = nullptr;
  buriedbody = nullptr;
  // Points back at the primary model before the buried one is freed, so currentmodel is not left
  // dangling.
  if (currentmodel == buriedmodel.get()) {
    currentmodel = primarymodel.get();
    currentcoremodel = primarycoremodel;
  }
  buriedmodel.reset();
  combos.clear();
}

void Player::init() {
  GameAgentFSM::init();
  desiredyaw = 1.5707964f;
  life = maxlife;
  special = maxspecial;
  visible = true;
  D3DXQuaternionIdentity(&basequat);
  D3DXQuaternionIdentity(&turnquat);
  carrieddisplacement = D3DXVECTOR3(0, 0, 0);
  carriedyaw = 0;

  CCoreModelManager& characters = CCoreModelManager::getinstance();
  primarycoremodel = characters.getcoremodel("Ketrel");
  primarymodel.reset(primarycoremodel->createmodel());
  buriedcoremodel = characters.getcoremodel("Ketrel_flower");
  buriedmodel.reset(buriedcoremodel->createmodel());
  currentcoremodel = primarycoremodel;
  currentmodel = primarymodel.get();

  buildcombos();
  // Must come before addtoworld and addaction, which return silently while the body or the
  // controller is null. The bodies start at the position already set by the constructor.
  makebodies();

  changestate("idle");
  walking = true;
  lastdamagetime = timeGetTime();
  enemieskilled = 0;

  // The first entry uses mask 39, while both form changes use 35. The difference is the bit of
  // value 4, which drops out at the first change.
  addtoworld(walkingbody, firstmask);
  addaction();

  glowon = true;
  effects.create(*this);
  teleportdistance = 1.25f;
  scale = 1.0f;
}

// The last number is a half angle: 1.5707964 covers the half circle in front of her, 3.1415927 the
// full circle. The range of the third step is copied from combatparams here, so a later change
// there needs another call.
void Player::buildcombos() {
  combos.clear();
  combos[0] = {"combo1_in", "combo1_mid", "combo1_out", 10, 3.5f, 1.5707964f};
  combos[1] = {"combo2_in", "combo2_mid", "combo2_out", 15, 2.5f, 1.5707964f};
  combos[2] = {"combo3_in", "combo3_mid", "combo3_out", 25, combatparams.upwardattack, 3.1415927f};
}

void Player::makebodies() {
  btTransform pose;
  pose.setIdentity();
  pose.setOrigin(btVector3(position.x, position.y, position.z));

  // Radius 0.35 and a cylinder of height 1.0 put the centre 0.35 + 0.5 = 0.85 above the feet,
  // which is bodyheight. Change these together.
  auto* capsule = new btCapsuleShape(0.35f, 1.0f);
  walkingbody = new btPairCachingGhostObject();
  walkingbody->setWorldTransform(pose);
  walkingbody->setCollisionShape(capsule);
  walkingbody->setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
  // Stored as a void pointer, so it is cast to GameAgent first. Whoever reads it must cast back to
  // exactly that type, since a base's address can differ from the object's.
  walkingbody->setUserPointer(static_cast<GameAgent*>(this));
  charactercontroller = new mossvale::btKinematicCharacterController(walkingbody, capsule, 0.35f, 1);

  // A capsule of no height: a sphere.
  buriedbody = new btCollisionObject();
  buriedbody->setWorldTransform(pose);
  buriedbody->setCollisionShape(new btCapsuleShape(0.3f, 0.0f));
  buriedbody->setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
  buriedbody->setUserPointer(static_cast<GameAgent*>(this));

  body = walkingbody;
  radius = bodyheight;
}

void Player::addtoworld(btCollisionObject* which, int withmask) {
  btDiscreteDynamicsWorld* physics = CGameWorld::getinstance().dynamicsworld;
  // Bullet gives an object a broadphase handle when it is added and clears it on removal, so the
  // handle tells whether the body is already in the world and a second add is avoided.
  if (physics && which && !which->getBroadphaseHandle()) physics->addCollisionObject(which, group, withmask);
}

void Player::removefromworld(btCollisionObject* which) {
  btDiscreteDynamicsWorld* physics = CGameWorld::getinstance().dynamicsworld;
  if (physics && which && which->getBroadphaseHandle()) physics->removeCollisionObject(which);
}

void Player::addaction() {
  btDiscreteDynamicsWorld* physics = CGameWorld::getinstance().dynamicsworld;
  // actioninworld does for the action what the handle does for bodies. Added twice, the controller
  // would be stepped twice in each physics step.
  if (!physics || !charactercontroller || actioninworld) return;
  physics->addAction(charactercontroller);
  actioninworld = true;
}

void Player::removeaction() {
  btDiscreteDynamicsWorld* physics = CGameWorld::getinstance().dynamicsworld;
  if (physics && charactercontroller && actioninworld) physics->removeAction(charactercontroller);
  actioninworld = false;
}

// Only the origin is carried over; the capsule keeps its own rotation. Its centre lands where the
// old body's centre was, so after a buried spell placebody is needed to stand it on the floor, as
// revive does. Called while already on foot, it re-adds the same body with the regular mask.
void Player::towalkingform() {
  if (!walkingbody || !body) return;
  btTransform pose = walkingbody->getWorldTransform();
  pose.setOrigin(body->getWorldTransform().getOrigin());
  walkingbody->setWorldTransform(pose);
  removefromworld(body);
  body = walkingbody;
  addtoworld(body, mask);
  addaction();
  currentcoremodel = primarycoremodel;
  currentmodel = primarymodel.get();
}

bool Player::inwalkingbody() const { return body && body == walkingbody; }

void Player::toburiedform() {
  if (!buriedbody || !body) return;
  btTransform pose = buriedbody->getWorldTransform();
  pose.setOrigin(body->getWorldTransform().getOrigin());
  buriedbody->setWorldTransform(pose);
  // The controller stops before its ghost body leaves the world, so it does not go on moving a
  // body that is no longer there.
  removeaction();
  removefromworld(body);
  body = buriedbody;
  addtoworld(body, mask);
  currentcoremodel = buriedcoremodel;
  currentmodel = buriedmodel.get();
}

// A relative point is added to the position and a relative yaw is composed with the current one;
// otherwise both replace it. A zero relative call therefore just rebuilds the matrices and axes.
// The physics body is not touched.
void Player::setpose(const D3DXVECTOR3& point, float newyaw, bool relativeposition, bool relativeyaw) {
  position = relativeposition ? position + point : point;
  D3DXQUATERNION turn;
  const D3DXVECTOR3 yaxis(0, 1, 0);
  D3DXQuaternionRotationAxis(&turn, &yaxis, newyaw);
  if (relativeyaw) {
    D3DXQUATERNION was = yawrotation;
    D3DXQuaternionMultiply(&yawrotation, &was, &turn);
    yaw = wrapangle(yaw + newyaw);
  } else {
    yawrotation = turn;
    yaw = wrapangle(newyaw);
  }
  D3DXQUATERNION rotation;
  // D3DX applies the left factor first: she is turned by her yaw, then tilted about an axis given
  // in world space.
  D3DXQuaternionMultiply(&rotation, &yawrotation, &tiltrotation);
  D3DXQuaternionNormalize(&rotation, &rotation);
  D3DXMatrixRotationQuaternion(&orientation, &rotation);
  D3DXMATRIX translation;
  D3DXMatrixTranslation(&translation, position.x, position.y, position.z);
  D3DXMatrixMultiply(&world, &orientation, &translation);
  // D3D matrices act on row vectors, so the first three rows are her axes in the world. Untilted
  // at yaw 0 front is (0,0,1); at a yaw of 1.5707964 it is (1,0,0) and right is (0,0,-1).
  right = D3DXVECTOR3(world._11, world._12, world._13);
  up = D3DXVECTOR3(world._21, world._22, world._23);
  front = D3DXVECTOR3(world._31, world._32, world._33);
  D3DXVec3Normalize(&right, &right);
  D3DXVec3Normalize(&up, &up);
  D3DXVec3Normalize(&front, &front);
}

// Adds to the tilt already there, and shows only at the next setpose. Normalizing keeps rounding
// from building up over many calls.
void Player::tilt(const D3DXVECTOR3& axis, float angle) {
  D3DXQUATERNION turn, was = tiltrotation;
  D3DXQuaternionRotationAxis(&turn, &axis, angle);
  D3DXQuaternionMultiply(&tiltrotation, &was, &turn);
  D3DXQuaternionNormalize(&tiltrotation, &tiltrotation);
}

void Player::cleartilt() {
  D3DXQuaternionIdentity(&tiltrotation);
  setpose(D3DXVECTOR3(0, 0, 0), 0, true, true);
}

void Player::snaptorootbone() {
  if (!currentmodel || currentmodel->getSkeleton()->getVectorBone().empty()) return;
  const CalVector& t = currentmodel->getSkeleton()->getVectorBone()[0]->getTranslation();
  position += D3DXVECTOR3(t.x, t.y, t.z);
  // Changing position alone would leave the world matrix at the old spot, so the pose is rebuilt.
  // The body stays where it was.
  setpose(D3DXVECTOR3(0, 0, 0), 0, true, true);
}

void Player::syncbody(const D3DXVECTOR3& point, float newyaw, bool relativeposition, bool relativeyaw) {
  setpose(point, newyaw, relativeposition, relativeyaw);
  if (!body) return;
  D3DXQUATERNION rotation;
  D3DXQuaternionMultiply(&rotation, &yawrotation, &tiltrotation);
  D3DXQuaternionNormalize(&rotation, &rotation);
  btTransform pose = body->getWorldTransform();
  pose.setRotation(physicsquaternion(rotation));
  // A relative move shifts the body by the same step and so keeps its offset: feet at 2 and centre
  // at 2.85, raised by 0.5, become 2.5 and 3.35. An absolute move puts the centre on the point
  // itself, and placebody must then lift a walking capsule.
  btVector3 moved = relativeposition ? pose.getOrigin() + btVector3(point.x, point.y, point.z)
                                     : btVector3(position.x, position.y, position.z);
  pose.setOrigin(moved);
  body->setWorldTransform(pose);
}

void Player::placeonbody(float newyaw, bool relativeyaw) {
  if (!body) return;
  const btVector3& o = body->getWorldTransform().getOrigin();
  // The inverse of placebody for the walking capsule: a centre at height 2.85 gives feet at 2 when
  // she is upright. The up vector is the one from before this call.
  setpose(D3DXVECTOR3(o.x(), o.y(), o.z()) - up * bodyheight, newyaw, false, relativeyaw);
}

void Player::placebody() {
  if (!body) return;
  const D3DXVECTOR3 centre = inwalkingbody() ? position + up * bodyheight : position;
  btTransform pose = body->getWorldTransform();
  pose.setOrigin(btVector3(centre.x, centre.y, centre.z));
  body->setWorldTransform(pose);
}

void Player::setbodyvelocity(const D3DXVECTOR3& v, float newyaw, float dt) {
  if (!body) return;
  btTransform pose = body->getWorldTransform();
  pose.setRotation(btQuaternion(btVector3(up.x, up.y, up.z), newyaw));
  body->setWorldTransform(pose);
  // The physics world moves her in fixed steps during the next world update,
  // as many as fit in the time it has gathered: none in some frames shorter
  // than a step, several in a long one. The velocity holds one step longer
  // than the frame, so that every step of that update moves her a whole step's
  // worth whatever the frame rate; the next frame's velocity replaces it.
  if (charactercontroller)
    charactercontroller->setVelocityForTimeInterval(btVector3(v.x, v.y, v.z), dt + CGameWorld::physicsstep);
  // Reads back where earlier physics steps left the body. The velocity just set shows in her
  // position only after the next world update.
  placeonbody(newyaw, false);
}
