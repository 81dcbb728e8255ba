/*
 * Keeps an entity's position, yaw, axes, world matrix and orientation in step whenever it is moved
 * or turned. The moves and turns end in place, which rebuilds the world matrix and reads the axes
 * and orientation back from it; setfrommatrix goes the other way and derives the rest from a
 * finished matrix. The queries work on the offset from position, measured against the stored axes.
 */
#include "world/entidad3d.h"

#include <cmath>

#include "core/angles.h"
#include "scripting/console.h"

namespace {

D3DXVECTOR3 row(const D3DXMATRIX& m, int r) { return D3DXVECTOR3(m.m[r][0], m.m[r][1], m.m[r][2]); }

D3DXMATRIX withouttranslation(const D3DXMATRIX& m) {
  D3DXMATRIX r = m;
  r._41 = r._42 = r._43 = 0;
  return r;
}

void printok(const std::string& text) { CConsole::getinstance().print(text, 0, 255, 0); }

}  // namespace

CEntidad3D::CEntidad3D() : spawnposition(position), spawnyaw(yaw) {}

void CEntidad3D::takeaxesfromworld() {
  right = row(world, 0);
  up = row(world, 1);
  front = row(world, 2);
}

void CEntidad3D::place(const D3DXVECTOR3& p, float angle, bool ontoorientation) {
  position = p;
  yaw = wrapangle(angle);
  // Front cross right gives up in this axis convention: (0,0,1) x (1,0,0) = (0,1,0).
  D3DXVec3Cross(&up, &front, &right);
  D3DXVec3Normalize(&up, &up);
  D3DXMATRIX turn, translation;
  D3DXMatrixRotationAxis(&turn, &up, yaw);
  D3DXMatrixTranslation(&translation, position.x, position.y, position.z);
  // With row vectors the leftmost matrix acts first, so the old orientation is turned and only
  // then moved into place.
  world = ontoorientation ? orientation * turn * translation : turn * translation;
  takeaxesfromworld();
  // The translation is dropped because the next turn would otherwise rotate the old position and
  // add it to the new one.
  orientation = withouttranslation(world);
}

void CEntidad3D::moveandturn(const D3DXVECTOR3& p, float angle) {
  place(p, angle, true);
  // place leaves only the angle of this turn in yaw; the entity's facing after all turns has to be
  // read from front.
  yaw = vectortoyaw(front);
}

void CEntidad3D::moveandsetyaw(const D3DXVECTOR3& p, float angle) { place(p, angle, false); }

void CEntidad3D::rotatearound(float angle, const D3DXVECTOR3& point, const D3DXVECTOR3& axis) {
  D3DXVECTOR3 unit;
  D3DXVec3Normalize(&unit, &axis);
  D3DXMATRIX turn;
  D3DXMatrixRotationAxis(&turn, &unit, angle);
  // The offset from the point turns the same way as the orientation.
  D3DXVECTOR3 offset = position - point, turned;
  D3DXVec3TransformNormal(&turned, &offset, &turn);
  orientation = orientation * turn;
  // The orientation already contains the turn, so angle 0 here just places the entity and rebuilds
  // its matrix and axes.
  moveandturn(point + turned, 0);
}

void CEntidad3D::setfrommatrix(const D3DXMATRIX& m) {
  world = m;
  position = row(m, 3);
  takeaxesfromworld();
  yaw = vectortoyaw(front);
  orientation = withouttranslation(m);
}

bool CEntidad3D::isinfront(const D3DXVECTOR3& point) const {
  D3DXVECTOR3 d = point - position;
  return D3DXVec3Dot(&front, &d) > 0;
}

bool CEntidad3D::isbehind(const D3DXVECTOR3& point) const {
  D3DXVECTOR3 d = point - position, back = -front;
  return D3DXVec3Dot(&back, &d) > 0;
}

bool CEntidad3D::isonright(const D3DXVECTOR3& point) const {
  D3DXVECTOR3 d = point - position;
  return D3DXVec3Dot(&right, &d) > 0;
}

bool CEntidad3D::isnear(const D3DXVECTOR3& point, float range) const {
  D3DXVECTOR3 d = point - position;
  return D3DXVec3Length(&d) <= range;
}

bool CEntidad3D::isinviewcone(const D3DXVECTOR3& point, float angle, float range) const {
  D3DXVECTOR3 d = point - position;
  if (D3DXVec3Length(&d) > range) return false;
  D3DXVec3Normalize(&d, &d);
  // Compared with half the opening angle: a cone of 1.57 radians needs a cosine above about 0.707.
  return D3DXVec3Dot(&front, &d) > std::cos(angle / 2);
}

float CEntidad3D::angleto(const D3DXVECTOR3& point) const {
  D3DXVECTOR3 d = point - position;
  // The part of the offset along up is ignored. With the default axes, a point one unit right and
  // one ahead gives atan2(1, 1), about 0.785.
  return std::atan2(D3DXVec3Dot(&right, &d), D3DXVec3Dot(&front, &d));
}

bool CEntidad3D::iswithinangle(const D3DXVECTOR3& point, float angle) const {
  return std::fabs(wrapangle(angleto(point))) <= angle;
}

void CEntidad3D::move(float dx, float dy, float dz) {
  // The offset is along the world's axes, not the entity's own.
  moveandturn(position + D3DXVECTOR3(dx, dy, dz), 0);
  printok("<OK> Object moved!");
}

void CEntidad3D::rotate(float angle) {
  moveandturn(position, angle);
  printok("<OK> Object rotated!");
}
