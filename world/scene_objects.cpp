// The scene's placed objects: "object" with its mesh, look and body, "mat"
// with its textures, "boundings" with the collision shapes of the body.
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "render/meshmanager.h"
#include "render/staticmesh.h"
#include "scripting/scriptmanager.h"
#include "world/boundingradius.h"
#include "world/gameobj.h"
#include "world/gameworld.h"
#include "world/materialreader.h"
#include "world/physicsconversions.h"
#include "world/scenemanager.h"

namespace {

// Collision responses by the scene's exact word, and whether the heroine
// passes through (no contact response).
struct TResponseWord {
  const char* word;
  int32_t response;
  bool passthrough;
};
const TResponseWord responsewords[] = {
    {"death", RESPONSE_DEATH, true},     {"vapor", RESPONSE_VAPOUR, true},
    {"blade", RESPONSE_BLADE, true},     {"powerup", RESPONSE_POWERUP, true},
    {"powerdown", RESPONSE_POWERDOWN, true}, {"teleport", RESPONSE_TELEPORT, false},
};

// Glow kinds by the scene's "glowy" word; any other word glows as sinus.
const std::pair<const char*, int32_t> glowwords[] = {
    {"sinus", 0}, {"true", 0}, {"still", 1}, {"prox", 2}, {"liquid", 3}, {"field", 4}, {"cascade", 5},
};

void setglow(TGameObj& object, const std::string& word) {
  object.glowy = word != "none" && word != "false";
  object.glowkind = 0;
  for (const auto& g : glowwords)
    if (word == g.first) object.glowkind = g.second;
}

}  // namespace

void CSceneManager::onobject(const CXMLAttributes& a) {
  auto* object = new TGameObj;
  owned.insert(object);
  currentobject = object;
  object->name = a.getstring("name", "<unnamed>");
  TMeshInstance* record = object->getmesh();
  record->meshname = a.getstring("instanceof", "<unnamed>");
  object->visible = a.getbool("visible", true);

  // The mesh cache is keyed by name only: the first load of a name fixes its
  // usage and pool.
  if (a.getbool("bullet_mesh", false)) {
    record->mesh = CMeshManager::getinstance().getlevelmesh(record->meshname, 0, D3DPOOL_SYSTEMMEM);
    droplist.push_back(object);
  } else {
    record->mesh = CMeshManager::getinstance().getlevelmesh(record->meshname, D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT);
  }

  const D3DXMATRIX world = a.getmatrix("world");
  object->setfrommatrix(world);
  object->center = a.getvector3("center");
  object->level = a.getint("level", 0);
  setglow(*object, a.getstring("glowy", "none"));
  object->glowon = a.getbool("glow_active", true);
  object->glowlevel = object->baseglowlevel = a.getfloat("glow_level", 0.7f);
  object->flag = a.getbool("flag", false);
  object->mix = a.getbool("mix", false);
  object->alphatest = a.getbool("alpha_test", false);

  if (a.getbool("bounding", false)) {
    auto* compound = new btCompoundShape();
    shapes.push_back(compound);
    btTransform pose;
    transformfrommatrix(pose, object->world);
    btRigidBody* body = CGameWorld::getinstance().createrigidbody(0, pose, compound);
    object->setbody(body);
    const std::string word = a.getstring("response", "");
    if (word.empty()) {
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    } else {
      // Reported to the contact rule, which acts on the response.
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
      for (const TResponseWord& r : responsewords) {
        if (word != r.word) continue;
        object->response = r.response;
        if (r.passthrough)
          body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (r.response == RESPONSE_TELEPORT) CScriptManager::getinstance().teleports.push_back(object);
      }
    }
  }
  object->teleportid = a.getint("teleport_id", -1);
  // Without a "radius" the object's mesh gives it: with radius 0 the render
  // list's view test would look at the object's origin only, and a floor
  // whose origin is behind the camera would not be drawn.
  if (a.count("radius"))
    object->radius = a.getfloat("radius", 0);
  else
    object->radius = record->mesh ? meshboundingradius(*record->mesh, world) : 0;

  if (object->name == "raising_poison") CGameWorld::getinstance().raisingpoisonheight = object->position.y;
  if (object->name == "l6_liquid_end") CGameWorld::getinstance().liquidendheight = object->position.y;
  // A later object of the same name takes the entry; the earlier one stays
  // owned by the scene, unreached by name.
  objects[object->name] = object;
}

void CSceneManager::onmat(const CXMLAttributes& a) {
  if (!currentobject) {
    report("'mat' outside an object is ignored");
    return;
  }
  currentobject->getmesh()->addmaterial(readmaterial(a));
}

btCollisionShape* CSceneManager::makeboundingshape(const std::string& type, const D3DXVECTOR3& size,
                                                   TGameObj* owner) {
  btVector3 half(size.x / 2, size.y / 2, size.z / 2);
  if (type == "box") return new btBoxShape(half);
  if (type == "cylinder") return new btCylinderShape(half);
  // Any other word names the object whose render mesh becomes the shape.
  auto source = objects.find(type);
  if (source == objects.end()) {
    report("'boundings' of type '" + type + "' names no placed object; skipped");
    return nullptr;
  }
  CStaticMesh* mesh = source->second->getmesh()->mesh;
  btTriangleIndexVertexArray* triangles = mesh ? mesh->makephysicsmesh() : nullptr;
  if (!triangles) {
    report("'boundings' of type '" + type + "': its mesh gives no triangles (" +
           (mesh ? mesh->error : std::string("no mesh")) + "); skipped");
    return nullptr;
  }
  trianglearrays.push_back(triangles);
  if (source->second != owner) deletelist.push_back(source->second);
  return new btBvhTriangleMeshShape(triangles, true, true);
}

void CSceneManager::onboundings(const CXMLAttributes& a) {
  const std::string ownername = a.getstring("owner", "");
  auto found = objects.find(ownername);
  TGameObj* owner = found == objects.end() ? nullptr : found->second;
  btRigidBody* body = owner ? owner->getrigidbody() : nullptr;
  btCollisionShape* shape = body ? body->getCollisionShape() : nullptr;
  auto* compound = shape && shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE ? static_cast<btCompoundShape*>(shape)
                                                                               : nullptr;
  if (!compound) {
    report("'boundings' of owner '" + ownername + "' has no placed object with a body to attach to; skipped");
    return;
  }
  currentobject = owner;
  const D3DXVECTOR3 pivot = a.getvector3("pivot_dif");
  owner->getmesh()->pivotoffset = pivot;
  const D3DXVECTOR3 low = a.getvector3("min"), high = a.getvector3("max");
  const D3DXVECTOR3 size(std::fabs(high.x - low.x), std::fabs(high.y - low.y), std::fabs(high.z - low.z));
  btCollisionShape* child = makeboundingshape(a.getstring("type", "box"), size, owner);
  if (!child) return;
  shapes.push_back(child);

  // The rows of the rotation become the columns of the physics basis.
  const D3DXMATRIX rotation = a.getmatrix("rotation");
  btMatrix3x3 basis;
  basisfromcolumns(basis, D3DXVECTOR4(rotation._11, rotation._12, rotation._13, 0),
                   D3DXVECTOR4(rotation._21, rotation._22, rotation._23, 0),
                   D3DXVECTOR4(rotation._31, rotation._32, rotation._33, 0));
  compound->addChildShape(btTransform(basis, btVector3(pivot.x, pivot.y, pivot.z)), child);
}
