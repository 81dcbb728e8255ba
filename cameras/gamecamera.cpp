/*
 * Keeps a camera's pose and everything computed from it in step. A new pose goes through
 * setlookat, which rebuilds the view matrix, the axes and the angles, while setprojection rebuilds
 * the projection; both then refresh the combined matrix and the frustum planes that
 * issphereinfrustum reads. Writing eye or target directly would leave these stale. collide only
 * proposes an eye, so its caller still has to pass the result to setlookat.
 */
#include "cameras/gamecamera.h"

#include <btBulletDynamicsCommon.h>

#include "core/angles.h"
#include "core/numbertext.h"
#include "scripting/console.h"
#include "world/collisiongroups.h"
#include "world/gameworld.h"
#include "world/physicsconversions.h"

namespace {

// The eye sweep: a sphere of this radius, sweeping as a character against the
// static level geometry only.
constexpr float sweepradius = 0.2f;
constexpr int sweepgroup = GROUP_CHARACTER;
constexpr int sweepmask = GROUP_STATIC;
// Collision flags whose objects never stop the eye.
constexpr int passthroughflags =
    btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_CHARACTER_OBJECT;

void printok(const std::string& text) { CConsole::getinstance().print(text, 0, 255, 0); }

std::string triple(float x, float y, float z) { return "(" + ftos(x) + ", " + ftos(y) + ", " + ftos(z) + ")"; }

}  // namespace

GameCamera::GameCamera() {
  setprojection(D3DX_PI / 3, 1, 1, 100);
}

GameCamera::~GameCamera() = default;

// The arguments may be this camera's own members, as in setpos, but each only in its own place:
// eye is overwritten before newtarget is read, so passing eye as the target would give the new
// eye.
void GameCamera::setlookat(const D3DXVECTOR3& neweye, const D3DXVECTOR3& newtarget, const D3DXVECTOR3& newupaux) {
  eye = neweye;
  target = newtarget;
  upaux = newupaux;
  D3DXMatrixLookAtRH(&view, &eye, &target, &upaux);

  D3DXVECTOR3 towards = target - eye;
  D3DXVec3Normalize(&front, &towards);
  D3DXVec3Cross(&left, &upaux, &front);
  D3DXVec3Normalize(&left, &left);
  D3DXVec3Cross(&up, &front, &left);
  // left is at right angles to upaux, so forward is as long as upaux: unit length only when upaux
  // is.
  D3DXVec3Cross(&forward, &left, &upaux);

  D3DXMATRIX rotation, inverse;
  D3DXMatrixRotationQuaternion(&rotation, &reference);
  // Undoing the reference rotation expresses front in the reference's own frame, so a camera that
  // changes reference must do so before this call.
  D3DXMatrixInverse(&inverse, nullptr, &rotation);
  D3DXVECTOR3 relative;
  D3DXVec3TransformNormal(&relative, &front, &inverse);
  vectortoyawpitch(relative, yaw, pitch);

  viewprojection = view * projection;
  computeplanes();
}

void GameCamera::setprojection(float newfov, float newaspect, float newnear, float newfar) {
  fov = newfov;
  aspect = newaspect;
  nearplane = newnear;
  farplane = newfar;
  D3DXMatrixPerspectiveFovRH(&projection, fov, aspect, nearplane, farplane);
  viewprojection = view * projection;
  computeplanes();
}

// Planes from the columns of the view-projection matrix, for clip depth 0 to 1.
void GameCamera::computeplanes() {
  const D3DXMATRIX& m = viewprojection;
  auto column = [&m](int c) { return D3DXPLANE(m.m[0][c], m.m[1][c], m.m[2][c], m.m[3][c]); };
  auto add = [](const D3DXPLANE& p, const D3DXPLANE& q) { return D3DXPLANE(p.a + q.a, p.b + q.b, p.c + q.c, p.d + q.d); };
  auto sub = [](const D3DXPLANE& p, const D3DXPLANE& q) { return D3DXPLANE(p.a - q.a, p.b - q.b, p.c - q.c, p.d - q.d); };
  const D3DXPLANE c1 = column(0), c2 = column(1), c3 = column(2), c4 = column(3);
  planes[PLANE_LEFT] = add(c4, c1);
  planes[PLANE_RIGHT] = sub(c4, c1);
  planes[PLANE_TOP] = sub(c4, c2);
  planes[PLANE_BOTTOM] = add(c4, c2);
  planes[PLANE_NEAR] = c3;
  planes[PLANE_FAR] = sub(c4, c3);
  // Unit normals make the plane equation give a distance in world units, which the radius test
  // needs.
  for (D3DXPLANE& p : planes) D3DXPlaneNormalize(&p, &p);
}

bool GameCamera::issphereinfrustum(float x, float y, float z, float radius) const {
  for (const D3DXPLANE& p : planes) {
    // At signed distance -0.5 a radius of 0.5 gives 0 and passes; -0.6 gives -0.1 and fails.
    if (p.a * x + p.b * y + p.c * z + p.d + radius < 0) return false;
  }
  return true;
}

D3DXVECTOR3 GameCamera::collide(const D3DXVECTOR3& wanted) const {
  btDynamicsWorld* world = CGameWorld::getinstance().dynamicsworld;
  if (!world) return wanted;

  btVector3 from, to;
  vectortophysics(from, target);
  vectortophysics(to, wanted);
  btTransform start(btQuaternion::getIdentity(), from), end(btQuaternion::getIdentity(), to);
  btSphereShape sphere(sweepradius);
  btCollisionWorld::ClosestConvexResultCallback result(from, to);
  result.m_collisionFilterGroup = sweepgroup;
  result.m_collisionFilterMask = sweepmask;
  world->convexSweepTest(&sphere, start, end, result, 0.0f);

  const float f = result.m_closestHitFraction;
  // Without a hit m_hitCollisionObject is null, so this test has to come before the flags are
  // read.
  if (!result.hasHit() || f >= 1.0f) return wanted;
  if (result.m_hitCollisionObject->getCollisionFlags() & passthroughflags) return wanted;
  // With the wanted eye 10 units from the target and f at 0.6, the eye ends 6 units out on the
  // same line.
  return target + (wanted - target) * f;
}

void GameCamera::setpos(float x, float y, float z) {
  setlookat(D3DXVECTOR3(x, y, z), target, upaux);
  printok("<OK> Cam moved to " + triple(x, y, z));
}

void GameCamera::settarget(float x, float y, float z) {
  setlookat(eye, D3DXVECTOR3(x, y, z), upaux);
  printok("<OK> Cam looking to " + triple(x, y, z));
}

void GameCamera::setupaux(float x, float y, float z) {
  setlookat(eye, target, D3DXVECTOR3(x, y, z));
  printok("<OK> Cam up_aux axis is now " + triple(x, y, z));
}
