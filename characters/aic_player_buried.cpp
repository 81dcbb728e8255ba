// The heroine underground: burying, standing and moving on the logic
// triangles of the level (floors, walls, ceilings) with the crossing from one
// triangle to the next and the slide along the border of the ground, the
// special gauge it costs, the trail of crumbs and backtracking along it,
// leaving the ground form, and the flight between paired teleport spots.
// Underground her agent is placed directly, not by the character controller.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "core/angles.h"
#include "app/inputmanager.h"  // the numbered input actions
#include "cameras/cameramanager.h"
#include "characters/aic_player.h"
#include "characters/player.h"
#include "sound/soundmanager.h"
#include "world/gameobj.h"
#include "world/gameworld.h"
#include "world/logickinds.h"
#include "world/logicobj.h"
#include "world/logictriangle.h"
#include "world/quadobject.h"
#include "world/scenegrid.h"

namespace {

constexpr float pi = 3.14159265f;
// Segments through the ground along its normal reach this far to either side.
constexpr float probehalflength = 0.25f;
// Border walls reach this far to either side of the ground.
constexpr float wallhalfheight = 0.75f;
constexpr float crumbspacing = 0.5f;
// Special gauge taken per second of moving underground.
constexpr float specialdrain = 40;
constexpr float upwardmaxtilt = 45;
constexpr float upwardminspecial = 10;
constexpr float faceawaytilt = 10;
constexpr float faceawaytiltupward = 20;
constexpr float hardgroundtilt = 20;
// Two triangles whose normals agree this closely lie in one plane.
constexpr float coplanar = 0.9999f;

bool isfinite(const D3DXVECTOR3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Movement that runs against a wall's face: an angle in (pi/2, pi].
bool againstface(float angle) { return angle > pi / 2 && angle <= pi; }

D3DXVECTOR3 worldcorner(const TLogicTriangle& triangle, int i) {
  D3DXVECTOR3 corner = *triangle.positions[i];
  if (triangle.owner) D3DXVec3TransformCoord(&corner, &corner, &triangle.owner->world);
  return corner;
}

CameraManager& cameras() { return CameraManager::getinstance(); }

void setcameracollision(bool on) {
  if (GameCamera* camera = cameras().getcurrentcamera()) camera->collision = on;
}

}  // namespace

bool aic_player::probeground(const D3DXVECTOR3& start, const D3DXVECTOR3& end, bool anyhit) {
  return probe(start, end, anyhit, nullptr);
}

bool aic_player::probe(const D3DXVECTOR3& start, const D3DXVECTOR3& end, bool anyhit, const TLogicTriangle* plane) {
  TSceneGrid* grid = CGameWorld::getinstance().terraingrid;
  if (!grid || !isfinite(start) || !isfinite(end)) return false;
  const D3DXVECTOR3& p = heroine().position;
  for (const std::vector<TLogicTriangle*>* cell : {grid->cellofpoint(p.x, p.z), grid->cellofpoint(end.x, end.z)}) {
    if (!cell) continue;
    for (TLogicTriangle* triangle : *cell) {
      if (!triangle->active) continue;
      if (plane && D3DXVec3Dot(&plane->worldnormal, &triangle->worldnormal) > coplanar) continue;
      if (!triangle->intersectsegment(start, end)) continue;
      if (triangle != ground || anyhit) {
        ground = triangle;
        return true;
      }
    }
  }
  return false;
}

void aic_player::aligntoground() {
  if (!ground) return;
  Player& agent = heroine();
  D3DXVECTOR3 n = ground->normal;
  if (!isfinite(n) || D3DXVec3LengthSq(&n) == 0) return;
  D3DXVec3Normalize(&n, &n);
  const float angle = std::acos(std::clamp(D3DXVec3Dot(&agent.up, &n), -1.0f, 1.0f));
  if (!(angle > 1e-6f)) return;
  D3DXVECTOR3 axis;
  D3DXVec3Cross(&axis, &agent.up, &n);
  // Up and the normal opposed: any axis across her up vector turns her over.
  if (D3DXVec3Length(&axis) < 1e-6f) axis = agent.right;
  D3DXVec3Normalize(&axis, &axis);
  agent.tilt(axis, angle);
}

void aic_player::settle() {
  if (!ground) return;
  const D3DXVECTOR3 target = ground->hit;
  aligntoground();
  Player& agent = heroine();
  agent.syncbody(target, agent.desiredyaw, false, false);
  if (farfromlastcrumb()) pushcrumb();
}

void aic_player::pushcrumb() { pushcrumb(ground); }

void aic_player::pushcrumb(TLogicTriangle* crumbground) {
  const Player& agent = heroine();
  TTrailCrumb crumb;
  crumb.position = agent.position;
  crumb.up = agent.up;
  crumb.yaw = agent.yaw;
  crumb.special = agent.special;
  crumb.ground = crumbground;
  trail.push_back(crumb);
}

bool aic_player::farfromlastcrumb() const {
  if (trail.empty()) return true;
  const D3DXVECTOR3 apart = trail.back().position - heroine().position;
  return D3DXVec3Length(&apart) > crumbspacing;
}

void aic_player::popcrumb() {
  if (!trail.empty()) trail.pop_back();
}

std::vector<TQuadObject> aic_player::borderwalls(const TLogicTriangle& triangle) {
  std::vector<TQuadObject> walls;
  const D3DXVECTOR3 P[3] = {worldcorner(triangle, 0), worldcorner(triangle, 1), worldcorner(triangle, 2)};
  const D3DXVECTOR3 w = triangle.worldnormal * wallhalfheight;
  const D3DXVECTOR3 centre = (P[0] + P[1] + P[2]) / 3;
  const int edges[3][2] = {{2, 0}, {1, 2}, {0, 1}};
  for (const auto& edge : edges) {
    const D3DXVECTOR3 &a = P[edge[0]], &b = P[edge[1]];
    TQuadObject wall(a + w, b + w, b - w, a - w);
    // Each wall faces into its triangle, whichever way the mesh is wound, so
    // that a move out of the triangle runs against it.
    const D3DXVECTOR3 inward = centre - (a + b) / 2;
    if (D3DXVec3Dot(&wall.normal, &inward) < 0) wall = TQuadObject(b + w, a + w, a - w, b - w);
    walls.push_back(wall);
  }
  return walls;
}

int aic_player::findcrossededge(std::vector<TQuadObject>& quads, const D3DXVECTOR3& from, const D3DXVECTOR3& to) {
  D3DXVECTOR3 dir = to - from;
  if (!isfinite(dir) || D3DXVec3LengthSq(&dir) == 0) return -1;
  D3DXVec3Normalize(&dir, &dir);
  for (size_t i = 0; i < quads.size(); ++i)
    if (quads[i].intersectsegment(from, to) && againstface(anglebetween(dir, quads[i].normal)))
      return static_cast<int>(i);
  return -1;
}

float aic_player::slidealongedge(const D3DXVECTOR3& from, const D3DXVECTOR3& to) {
  const D3DXVECTOR3 D = to - from;
  if (!isfinite(D) || D3DXVec3LengthSq(&D) == 0) {
    burieddisplacement = D3DXVECTOR3(0, 0, 0);
    return 0;
  }
  D3DXVECTOR3 dir;
  D3DXVec3Normalize(&dir, &D);
  const float speed = powerupbonus + buriedspeed - powerdownpenalty;
  // Along the wall's edge in the direction of the move, slower the more
  // squarely the move meets the wall: 0 head-on, 1 along it.
  auto slide = [&](const TQuadObject& wall, const TLogicTriangle& along) -> float {
    const float angle = anglebetween(dir, wall.normal);
    if (!againstface(angle)) return 0;
    const float factor = (pi - angle) * 2 / pi;
    D3DXVECTOR3 edge;
    D3DXVec3Cross(&edge, &wall.normal, &along.worldnormal);
    if (!isfinite(edge) || D3DXVec3Length(&edge) < 1e-6f) return 0;
    D3DXVec3Normalize(&edge, &edge);
    const float sign = D3DXVec3Dot(&dir, &edge) < 0 ? -1.0f : 1.0f;
    burieddisplacement = edge * (speed * dt * factor * sign);
    return factor;
  };

  // 1. A neighbouring triangle's wall decides first, and she goes onto it.
  TSceneGrid* grid = CGameWorld::getinstance().terraingrid;
  const D3DXVECTOR3& p = heroine().position;
  if (const std::vector<TLogicTriangle*>* cell = grid ? grid->cellofpoint(p.x, p.z) : nullptr) {
    for (TLogicTriangle* other : *cell) {
      if (other == ground || !other->active) continue;
      std::vector<TQuadObject> walls = borderwalls(*other);
      const int i = findcrossededge(walls, from, to);
      if (i < 0) continue;
      const float factor = slide(walls[i], *other);
      ground = other;
      return factor;
    }
  }
  if (!ground) {
    burieddisplacement = D3DXVECTOR3(0, 0, 0);
    return 0;
  }
  // 2. Her own ground's wall.
  std::vector<TQuadObject> walls = borderwalls(*ground);
  const int i = findcrossededge(walls, from, to);
  if (i >= 0) return slide(walls[i], *ground);
  // 3. The move passes a corner of the ground: the two walls that meet there,
  // for a corner whose projection on the move lies within it.
  const int cornerwalls[3][2] = {{0, 2}, {1, 2}, {0, 1}};
  for (int k = 0; k < 3; ++k) {
    const D3DXVECTOR3 tocorner = worldcorner(*ground, k) - from;
    const float along = D3DXVec3Dot(&tocorner, &D) / D3DXVec3Dot(&D, &D);
    if (!(along >= 0 && along <= 1)) continue;
    for (int w : cornerwalls[k])
      if (againstface(anglebetween(dir, walls[w].normal))) return slide(walls[w], *ground);
  }
  // 4. Nowhere to go.
  burieddisplacement = D3DXVECTOR3(0, 0, 0);
  return 0;
}

bool aic_player::upwardattackrequest(uint32_t forbidden) {
  if (!pressed(ACTION_ATTACK) || (groundkind() & forbidden) || !(tilt() < upwardmaxtilt)) return false;
  if (heroine().getspecial() > upwardminspecial) {
    upwardrequest = true;
    changestate("unbury");
  }
  return true;
}

void aic_player::burying() {
  stand();
  if (actionfinished()) changestate("bury");
}

void aic_player::bury() {
  Player& agent = heroine();
  settle();
  if (groundkind() & LOGICKIND_SPECIAL) {
    agent.setspecial(100);
    cleartrail();
  } else if (farfromlastcrumb()) {
    pushcrumb();
  }
  agent.toburiedform();
  agent.walking = false;
  cameras().changecamera(cameras().getburiedcamera(), true);
  aligntoground();
  agent.syncbody(D3DXVECTOR3(0, 0, 0), 0, true, true);
  changestate("idleburied");
}

void aic_player::idleburied() {
  Player& agent = heroine();
  if (upwardattackrequest(LOGICKIND_POWERDOWN | LOGICKIND_CLOSED)) return;
  const uint32_t kind = groundkind();
  if (pressed(ACTION_JUMP) && !(kind & LOGICKIND_CLOSED)) return changestate("unbury");
  if (kind & LOGICKIND_SPECIAL) agent.refillspecial(agent.getspecial());
  if (kind & LOGICKIND_POWERUP)
    agent.startburiedpowerup();
  else if (kind & LOGICKIND_POWERDOWN)
    agent.startburiedpowerdown();
  if (held(ACTION_BACKTRACK) && !trail.empty() && !agent.powerupactive) return changestate("backtrack");
  if (moving() || powerupbonus > 0) {
    if (farfromlastcrumb()) pushcrumb();
    changestate("walkburied");
  }
}

bool aic_player::groundunderstep(const D3DXVECTOR3& p, const D3DXVECTOR3& n) {
  const D3DXVECTOR3 step = p + burieddisplacement;
  return probeground(step + n * probehalflength, step - n * probehalflength, true);
}

// The two probes toward a neighbouring triangle, looking two steps ahead;
// true when one found a triangle (now the ground) that turns away from the
// one she is on. A neighbour in the same plane is no crossing: the step onto
// it is an ordinary one, which costs the gauge; otherwise a move along the
// edge between two such triangles would find the other one every update and
// travel for nothing.
bool aic_player::transitiontest(const D3DXVECTOR3& p, const D3DXVECTOR3& n) {
  const D3DXVECTOR3 ahead = burieddisplacement * 2, reach = n * probehalflength;
  return probe(p + reach, p - reach + ahead, false, ground) || probe(p - reach, p + reach + ahead, false, ground);
}

// Onto the triangle the transition test found, leaving a crumb on the one left.
void aic_player::crossonto(TLogicTriangle* left) {
  if (farfromlastcrumb()) pushcrumb(left);
  settle();
}

void aic_player::walkburied() {
  Player& agent = heroine();
  if (pressed(ACTION_JUMP)) {
    if (groundkind() & LOGICKIND_CLOSED) return;
    return changestate("unbury");
  }
  if (!moving() && powerupbonus <= 0) return changestate("idleburied");
  if (held(ACTION_BACKTRACK) && !agent.powerupactive) return changestate("backtrack");
  if (upwardattackrequest(LOGICKIND_POWERDOWN)) return;

  readmoveintent();
  turntowards(targetyaw, buriedturnrate);
  const D3DXVECTOR3 p = agent.position;
  TLogicTriangle* saved = ground;
  float factor = 1;
  D3DXVECTOR3& D = burieddisplacement;

  if (transitiontest(p, groundnormal())) {
    if (agent.getspecial() > 0) return crossonto(saved);
    ground = saved;
  }
  if (!groundunderstep(p, groundnormal())) {
    factor = slidealongedge(p, p + D);
    if (transitiontest(p, groundnormal())) {
      if (agent.getspecial() > 0) return crossonto(saved);
    } else {
      ground = saved;
    }
    const D3DXVECTOR3 n = groundnormal();
    if (!groundunderstep(p, n)) {
      factor = slidealongedge(p, p + D);
      if (!groundunderstep(p, n)) D = D3DXVECTOR3(0, 0, 0);
    }
  }
  if (!isfinite(D)) D = D3DXVECTOR3(0, 0, 0);

  aligntoground();
  const float before = agent.getspecial();
  if (before > 0) {
    agent.syncbody(D, agent.desiredyaw, true, false);
    if (D3DXVec3LengthSq(&D) > 0 && !agent.powerupactive) agent.setspecial(before - dt * factor * specialdrain);
    if (factor > 0)
      effecton("Ketrel_walk_buried");
    else
      effectoff("Ketrel_walk_buried");
  } else {
    effectoff("Ketrel_walk_buried");
  }
  if (groundkind() & LOGICKIND_SPECIAL) {
    agent.refillspecial(before);
    cleartrail();
  } else {
    if (farfromlastcrumb()) pushcrumb();
    effectoff("Ketrel_specialbar_thigh_r");
  }
}

void aic_player::backtrack() {
  Player& agent = heroine();
  if (!held(ACTION_BACKTRACK)) return changestate("idleburied");
  if (upwardattackrequest(LOGICKIND_POWERDOWN)) return;
  if (pressed(ACTION_JUMP)) {
    if (groundkind() & LOGICKIND_CLOSED) return;
    return changestate("unbury");
  }
  if (trail.empty()) return changestate("idleburied");
  const TTrailCrumb crumb = trail.back();
  // She keeps the facing she had there and moves backwards.
  turntowards(crumb.yaw, buriedturnrate * 0.5f);
  const D3DXVECTOR3 p = agent.position, n = groundnormal();
  const D3DXVECTOR3 to = crumb.position - p;
  const float distance = D3DXVec3Length(&to), reach = buriedspeed * dt;
  // A step that reaches the crumb ends on it rather than past it.
  const D3DXVECTOR3 step =
      distance > 0 && std::isfinite(distance) ? to * (std::min(reach, distance) / distance) : D3DXVECTOR3(0, 0, 0);
  probeground(p + n * probehalflength, p - n * probehalflength, false);
  aligntoground();
  agent.syncbody(step, agent.desiredyaw, true, false);
  if (reach >= distance || !std::isfinite(distance)) {
    agent.setspecial(crumb.special);
    popcrumb();
    standoncrumbground(crumb);
    return;
  }
  // The gauge goes back toward the crumb's value by the share of the way made.
  const float share = reach / distance;
  agent.setspecial(agent.getspecial() + (crumb.special - agent.getspecial()) * share);
}

// A crumb reached on the way back puts her on the ground it was left on, so
// that backtracking off a wall onto the floor stands her on the floor again
// rather than keeping the wall as her ground and her up vector across it.
void aic_player::standoncrumbground(const TTrailCrumb& crumb) {
  if (!crumb.ground || crumb.ground == ground) return;
  const D3DXVECTOR3 p = heroine().position, reach = crumb.ground->worldnormal * probehalflength;
  if (!crumb.ground->intersectsegment(p + reach, p - reach)) return;
  ground = crumb.ground;
  aligntoground();
  heroine().syncbody(D3DXVECTOR3(0, 0, 0), heroine().desiredyaw, true, false);
}

void aic_player::unbury() {
  Player& agent = heroine();
  if (ground) ground->hit = agent.position;
  cleartrail();
  // Her walking form is the one shown again; the physics form changes at the
  // end of "unburying".
  agent.currentcoremodel = agent.primarycoremodel;
  agent.currentmodel = agent.primarymodel.get();
  const D3DXVECTOR3 formerup = agent.up;
  unburytilt = tilt();
  agent.cleartilt();
  // Off a wall or ceiling she faces away from the surface she leaves.
  if (unburytilt > faceawaytilt && (!upwardrequest || unburytilt > faceawaytiltupward))
    agent.setpose(agent.position, vectortoyaw(formerup), false, false);
  // The buried sphere at her feet; on foot (dug out by a ground slam) the
  // capsule standing on the floor there.
  agent.placebody();
  if (upwardrequest) {
    upwardrequest = false;
    changestate("upwardattackin");
    CSoundManager::getinstance().playsound("upward_attack");
    CSoundManager::getinstance().playsound("upward_attack2");
  } else {
    changestate("unburying");
  }
  cameras().changecamera(cameras().getfootcamera(), true);
  setcameracollision(false);
  stand();
}

void aic_player::backonfoot() {
  Player& agent = heroine();
  setcameracollision(true);
  agent.snaptorootbone();
  agent.towalkingform();
  agent.walking = true;
  agent.placebody();
}

void aic_player::unburying() {
  Player& agent = heroine();
  stand();
  if (!actionfinished()) {
    // She rises on the animation's root motion. On foot (dug out by a ground
    // slam) her frame update already hands it to the character controller,
    // once.
    if (!agent.walking) {
      agent.applyrootmotion(dt);
      agent.syncbody(agent.velocity * dt, 0, true, true);
    }
    return;
  }
  backonfoot();
  damagedout = false;
  // Whatever brought her up, she does not walk on at life 0.
  if (agent.getlife() <= 0) {
    agent.lastdamagetime = now();
    return changestate("dead");
  }
  if (unburytilt <= hardgroundtilt) groundtime = now();
  changestate("idle");
}

void aic_player::nosy() {
  Player& agent = heroine();
  if (pressed(ACTION_BURY)) return changestate("bury");
  if (!pressed(ACTION_JUMP)) return;
  agent.towalkingform();
  agent.walking = true;
  const D3DXVECTOR3 formerup = agent.up;
  const float tilted = tilt();
  agent.cleartilt();
  if (tilted > faceawaytilt) {
    const D3DXVECTOR3 offset = tilted > 135 ? D3DXVECTOR3(0, -2, 0) : D3DXVECTOR3(0, 0.2f, 0);
    agent.setpose(agent.position + formerup + offset, agent.yaw, false, false);
  }
  // Her body raised by twice the capsule's half height (1.0).
  if (agent.body) {
    btTransform pose = agent.body->getWorldTransform();
    pose.setOrigin(btVector3(agent.position.x, agent.position.y + 1.0f, agent.position.z));
    agent.body->setWorldTransform(pose);
  }
  cameras().changecamera(CAMERA_FREE, true);
  changestate("idle");
  cleartrail();
}

void aic_player::buryingteleport() {
  stand();
  if (actionfinished()) changestate("buryteleport");
}

void aic_player::buryteleport() {
  Player& agent = heroine();
  agent.walking = false;
  agent.visible = false;
  teleportvisited.clear();
  if (!agent.teleporttarget) return arriveat(nullptr);
  D3DXVECTOR3 dir = agent.teleporttarget->position - agent.position;
  const float facing = D3DXVec3LengthSq(&dir) > 0 ? vectortoyaw(dir) : agent.yaw;
  agent.syncbody(D3DXVECTOR3(0, 0, 0), facing, true, false);
  setcameracollision(false);
  changestate("teleporting");
}

void aic_player::teleporting() {
  Player& agent = heroine();
  TGameObj* destination = agent.teleporttarget;
  if (!destination) return arriveat(nullptr);
  const D3DXVECTOR3 to = destination->position - agent.position;
  const float distance = D3DXVec3Length(&to), reach = teleportspeed * dt;
  if (distance > 0 && std::isfinite(distance)) agent.syncbody(to * (reach / distance), 0, true, true);
  if (reach < distance) return;
  if (destination->teleportenabled) return arriveat(destination);
  // A disabled spot: on to its partner, unless this flight has reached that
  // one already (a ring of disabled spots) or it has none; then she comes up
  // at the spot reached.
  teleportvisited.push_back(destination);
  TGameObj* next = agent.pairedteleport(destination);
  if (!next || std::find(teleportvisited.begin(), teleportvisited.end(), next) != teleportvisited.end())
    return arriveat(destination);
  agent.teleporttarget = next;
  changestate("teleporting");
}

void aic_player::arriveat(TGameObj* spot) {
  Player& agent = heroine();
  agent.visible = true;
  agent.walking = true;
  const D3DXVECTOR3 exit = spot ? spot->position + spot->up * 2 : agent.position;
  agent.syncbody(exit, 0, false, true);
  changestate("unburyingteleport");
}

void aic_player::unburyingteleport() {
  stand();
  if (!actionfinished()) return;
  setcameracollision(true);
  changestate("unburyteleport");
}

void aic_player::unburyteleport() {
  stand();
  changestate("idle");
}
