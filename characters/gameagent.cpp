/*
 * Ties an agent's placement to its physics body and its animated model. The animation calls look a
 * name up in the current core model and pass its id and blend times to the current model's mixer;
 * render and drawncorners place the same model with the agent's world matrix and scale.
 * currentmodel may point to the owned primary model or to another one, and may be null, in which
 * case these calls do nothing or fall back to the agent's position. release must come while the
 * physics world can still give up the body.
 */
#include "characters/gameagent.h"

#include <btBulletDynamicsCommon.h>
#include <cal3d/bone.h>
#include <cal3d/coreskeleton.h>
#include <cal3d/skeleton.h>

#include "core/debugprint.h"
#include "cameras/cameramanager.h"
#include "cameras/gamecamera.h"
#include "characters/charactercoremodel.h"
#include "platform/d3dx.h"
#include "scripting/console.h"
#include "world/gameworld.h"

GameAgent::GameAgent() = default;

// Virtual calls in a destructor do not reach derived classes, so the base version is named
// outright; a derived class must free its own things itself.
GameAgent::~GameAgent() { GameAgent::release(); }

void GameAgent::freebody(btCollisionObject* body) {
  if (!body) return;
  btDiscreteDynamicsWorld* physics = CGameWorld::getinstance().dynamicsworld;
  // Bullet gives an object a broadphase handle when it is added to a world, so a null one means
  // there is nothing to take out. The removal comes before the deletes, or the world would keep a
  // dangling pointer.
  if (physics && body->getBroadphaseHandle()) physics->removeCollisionObject(body);
  // The shape is reached through the body, so it goes first. Each body needs a shape of its own,
  // since a shared one would be deleted twice.
  delete body->getCollisionShape();
  delete body;
}

void GameAgent::release() {
  freebody(body);
  // The destructor runs release again, and the null keeps it from freeing the body twice.
  body = nullptr;
  // Compared before the reset below, while the primary pointer still holds. A current model that
  // is not the primary one is left in place, as it is not owned here.
  if (currentmodel == primarymodel.get()) {
    currentmodel = nullptr;
    currentcoremodel = nullptr;
  }
  primarymodel.reset();
}

const TAnimInfo* GameAgent::findanimation(const std::string& animation) {
  if (!currentcoremodel || !currentmodel) return nullptr;
  const TAnimInfo* info = currentcoremodel->findanimation(animation);
  // insert tells whether the key is new, which limits the report to once. The key includes the
  // character's name, so another form lacking the same animation gets its own line.
  if (!info && unknownanimations.insert(currentcoremodel->getname() + "/" + animation).second)
    debugprint("Character " + currentcoremodel->getname() + " has no animation '" + animation + "'\n");
  return info;
}

void GameAgent::executeaction(const std::string& animation, bool autolock) {
  if (const TAnimInfo* info = findanimation(animation))
    currentmodel->getmixer()->executeAction(info->id, info->blend_in, info->blend_out, 1.0f, autolock);
}

void GameAgent::blendcycle(const std::string& animation) {
  if (const TAnimInfo* info = findanimation(animation))
    currentmodel->getmixer()->blendCycle(info->id, 1.0f, info->blend_in);
}

void GameAgent::stopaction(const std::string& animation) {
  if (const TAnimInfo* info = findanimation(animation))
    currentmodel->getmixer()->stopAction(info->id, info->blend_out);
}

void GameAgent::clearcycle(const std::string& animation) {
  if (const TAnimInfo* info = findanimation(animation))
    currentmodel->getmixer()->clearCycle(info->id, info->blend_out);
}

D3DXVECTOR3 GameAgent::getboneposition(const std::string& bone) const {
  if (!currentmodel || !currentmodel->getSkeleton()) return position;
  int id = currentmodel->getCoreModel()->getCoreSkeleton()->getCoreBoneId(bone);
  std::vector<CalBone*>& bones = currentmodel->getSkeleton()->getVectorBone();
  // Cal3D gives -1 for a bone name it does not know.
  if (id < 0 || static_cast<size_t>(id) >= bones.size()) return position;
  const CalVector& t = bones[static_cast<size_t>(id)]->getTranslationAbsolute();
  D3DXVECTOR3 local(t.x, t.y, t.z), out;
  D3DXVec3TransformCoord(&out, &local, &world);
  return out;
}

void GameAgent::syncbodyposition() {
  if (!body) return;
  btTransform pose = body->getWorldTransform();
  pose.setOrigin(btVector3(position.x, position.y, position.z));
  body->setWorldTransform(pose);
}

float GameAgent::bodycentreheight() const {
  if (!body || !body->getCollisionShape() || body->getCollisionShape()->getShapeType() != CAPSULE_SHAPE_PROXYTYPE)
    return 0;
  auto* capsule = static_cast<const btCapsuleShape*>(body->getCollisionShape());
  // Bullet's half height leaves out the round caps, so the radius is added: radius 0.3 and half
  // height 0.5 put the centre 0.8 above the capsule's lower end.
  return capsule->getRadius() + capsule->getHalfHeight();
}

void GameAgent::render() {
  D3DXVECTOR3 centre = position + up * bodycentreheight();
  GameCamera* camera = CameraManager::getinstance().getcurrentcamera();
  if (!visible || !currentmodel) return;
  // With no current camera there is no culling and the agent is drawn.
  if (camera && !camera->issphereinfrustum(centre.x, centre.y, centre.z, radius)) return;
  LPD3DXEFFECT effect = CGameWorld::getinstance().effect;
  if (!effect) return;
  // The effect keeps its values from one agent to the next, so the zero must be written too, or
  // this agent would take over the glow of the one before.
  effect->SetFloat("glow_level", glowon ? glowlevel : 0.0f);
  effect->SetFloat("character_scale", scale);
  currentmodel->render(world);
}

bool GameAgent::drawncorners(D3DXVECTOR3 corners[8]) const {
  D3DXVECTOR3 low, high;
  if (!currentmodel || !currentmodel->posedbounds(&low, &high)) return false;
  // As the skinning shader does: scaled about the feet, then placed.
  const float s = scale > 0 ? scale : 1.0f;
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose low or high for x, y and z: i = 5 has bits 0 and 2 set, giving high x,
    // low y, high z.
    const D3DXVECTOR3 local((i & 1 ? high.x : low.x) * s, (i & 2 ? high.y : low.y) * s, (i & 4 ? high.z : low.z) * s);
    D3DXVec3TransformCoord(&corners[i], &local, &world);
  }
  return true;
}

void GameAgent::changetexture(const std::string& skin) {
  CConsole& console = CConsole::getinstance();
  if (!currentmodel) return;
  if (currentmodel->getskin() == skin) {
    console.print("<OK> This agent already have texture '" + skin + "' assigned", 0, 255, 0);
  } else if (currentmodel->setSkin(skin)) {
    console.print("<OK> Changed texture of this agent to '" + skin + "'", 0, 255, 0);
  } else {
    console.print("<FAILED> Texture '" + skin + "'" + "does not exist in the character folder", 255, 0, 0);
  }
}
