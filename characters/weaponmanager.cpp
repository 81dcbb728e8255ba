// Reading the weapons file into level objects with their meshes, materials and
// box bodies, and walking the weapons in play to update and draw them.
#include "characters/weaponmanager.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "cameras/cameramanager.h"
#include "core/debugprint.h"
#include "render/meshmanager.h"
#include "world/gameobj.h"
#include "world/gameworld.h"
#include "world/materialreader.h"
#include "world/physicsconversions.h"

namespace {

const char* const weaponsfile = ".\\data\\common\\weapons\\weapons.xml";

}  // namespace

CWeaponManager& CWeaponManager::getinstance() {
  static CWeaponManager instance;
  return instance;
}

void CWeaponManager::load() {
  current = nullptr;
  parsefile(weaponsfile);
  if (!error.empty()) report(error);
  current = nullptr;
}

void CWeaponManager::report(const std::string& text) {
  reports.push_back(text);
  debugprint(std::string("Weapons ") + weaponsfile + ": " + text + "\n");
}

void CWeaponManager::startelement(const std::string& name, const CXMLAttributes& attributes) {
  if (name == "weapon")
    onweapon(attributes);
  else if (name == "mat")
    onmat(attributes);
}

void CWeaponManager::endelement(const std::string& name) {
  if (name == "weapon") current = nullptr;
}

void CWeaponManager::onweapon(const CXMLAttributes& a) {
  auto* weapon = new TGameObj;
  current = weapon;
  weapon->name = a.getstring("name", "<unnamed>");
  TMeshInstance* record = weapon->getmesh();
  record->meshname = weapon->name;
  weapon->visible = true;
  record->mesh = CMeshManager::getinstance().getweaponmesh(weapon->name, D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT);

  const D3DXMATRIX world = a.getmatrix("world");
  weapon->setfrommatrix(world);
  weapon->center = a.getvector3("center");
  weapon->level = -1;
  weapon->glowy = false;
  weapon->mix = false;
  weapon->alphatest = false;

  // A box of the corners' extents, turned as the weapon and set off from its
  // origin by pivot_dif, inside a compound shape.
  const D3DXVECTOR3 pivot = a.getvector3("pivot_dif");
  const D3DXVECTOR3 low = a.getvector3("min"), high = a.getvector3("max");
  const btVector3 half(std::fabs(high.x - low.x) * 0.5f, std::fabs(high.y - low.y) * 0.5f,
                       std::fabs(high.z - low.z) * 0.5f);
  TShapes made;
  made.box = std::make_unique<btBoxShape>(half);
  auto compound = std::make_unique<btCompoundShape>();
  btTransform pose;
  transformfrommatrix(pose, world);
  compound->addChildShape(btTransform(pose.getBasis(), btVector3(pivot.x, pivot.y, pivot.z)), made.box.get());
  auto* body = new btCollisionObject();
  body->setCollisionShape(compound.get());
  body->setWorldTransform(pose);
  made.compound = std::move(compound);
  weapon->setbody(body);
  weapon->teleportid = -1;
  weapon->radius = a.getfloat("radius", 0);

  // A weapon of a name already read replaces it; the one replaced is freed
  // (out of play first, so that nothing walks a freed weapon).
  auto found = weapons.find(weapon->name);
  if (found != weapons.end()) {
    report("weapon '" + weapon->name + "' is read again and replaces the earlier one");
    release(found->second);
  }
  shapes[weapon] = std::move(made);
  weapons[weapon->name] = weapon;
}

void CWeaponManager::onmat(const CXMLAttributes& a) {
  if (!current) {
    report("'mat' before any 'weapon' is ignored (line " + std::to_string(line()) + ")");
    return;
  }
  current->getmesh()->addmaterial(readmaterial(a));
}

void CWeaponManager::release(TGameObj* weapon) {
  for (auto it = inplay.begin(); it != inplay.end();)
    it = *it == weapon ? inplay.erase(it) : it + 1;
  if (current == weapon) current = nullptr;
  // The object frees its body, taking it out of the physics world if it is
  // in it; the shapes go after the body that uses them.
  delete weapon;
  shapes.erase(weapon);
}

void CWeaponManager::update(float) {
  // A weapon carries no motion of its own: its body follows wherever its
  // holder has placed it.
  for (TGameObj* weapon : inplay) weapon->setlocation(weapon->position, 0);
}

void CWeaponManager::render(bool gbufferpass) {
  LPD3DXEFFECT effect = CGameWorld::getinstance().effect;
  GameCamera* camera = CameraManager::getinstance().getcurrentcamera();
  if (!effect || !camera) return;
  const char* technique = gbufferpass ? "GBufferTech" : "CompositeTech";
  for (TGameObj* weapon : inplay) {
    const D3DXVECTOR3& p = weapon->position;
    if (!weapon->isvisible() || !camera->issphereinfrustum(p.x, p.y, p.z, weapon->radius)) continue;
    effect->SetTechnique(technique);
    UINT passes = 0;
    effect->Begin(&passes, 0);
    for (UINT pass = 0; pass < passes; ++pass) {
      effect->BeginPass(pass);
      weapon->draw(true);
      effect->EndPass();
    }
    effect->End();
  }
}

void CWeaponManager::clear() {
  btDynamicsWorld* physics = CGameWorld::getinstance().dynamicsworld;
  for (TGameObj* weapon : inplay)
    if (physics && weapon->isbodyinworld()) physics->removeCollisionObject(weapon->getbody());
  inplay.clear();
  for (auto& entry : weapons) release(entry.second);
  weapons.clear();
  shapes.clear();
  current = nullptr;
}
