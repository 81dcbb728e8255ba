// The spatial record of everything placed in a level: position, yaw, world
// matrix with its axes, the orientation later turns start from, name, and the
// visibility and glow settings that the renderer reads.
//
// Row-vector matrices (point x matrix): rows 1 to 3 of the world matrix are the
// right, up and front axes, row 4 the translation; y is up; yaw 0 faces +z and
// yaw = atan2(front.x, front.z).
#pragma once

#include <cstdint>
#include <string>

#include "platform/d3dx_math.h"

class CEntidad3D {
 public:
  CEntidad3D();

  // Places at position and turns by angle about the current up axis, on top of
  // every earlier turn; angle 0 only moves and re-derives the axes and yaw.
  void moveandturn(const D3DXVECTOR3& position, float angle);
  // Places at position with an absolute rotation of angle about the current
  // up axis; earlier turns are discarded.
  void moveandsetyaw(const D3DXVECTOR3& position, float angle);
  // Turns the entity and its position by angle about the line through point
  // along axis, in the sense of D3DXMatrixRotationAxis.
  void rotatearound(float angle, const D3DXVECTOR3& point, const D3DXVECTOR3& axis);
  // Takes a complete world matrix, for example a physics body's pose.
  void setfrommatrix(const D3DXMATRIX& world);

  // Queries; none changes the entity. Front, behind and right are strict; the
  // distance and angle tests accept equality; the cone's angle part is strict.
  bool isinfront(const D3DXVECTOR3& point) const;
  bool isbehind(const D3DXVECTOR3& point) const;
  bool isonright(const D3DXVECTOR3& point) const;
  bool isnear(const D3DXVECTOR3& point, float range) const;
  // angle is the cone's full opening angle.
  bool isinviewcone(const D3DXVECTOR3& point, float angle, float range) const;
  // Signed angle to the point, positive to the right.
  float angleto(const D3DXVECTOR3& point) const;
  bool iswithinangle(const D3DXVECTOR3& point, float angle) const;

  // Script methods. move and rotate act on this record only, never on a
  // physics body, and report on the console.
  D3DXVECTOR3 getpos() const { return position; }
  void move(float dx, float dy, float dz);
  void rotate(float angle);
  void enableglow() { glowon = true; }
  void disableglow() { glowon = false; }

  D3DXVECTOR3 position;
  // The scene's "center" attribute; not kept up by the operations above.
  D3DXVECTOR3 center;
  float yaw = 0;
  D3DXMATRIX world;
  D3DXVECTOR3 front{0, 0, 1};
  D3DXVECTOR3 right{1, 0, 0};
  D3DXVECTOR3 up{0, 1, 0};
  // The world matrix without its translation.
  D3DXMATRIX orientation;
  D3DXQUATERNION basequat;
  D3DXQUATERNION turnquat;
  D3DXVECTOR3 spawnposition;
  float spawnyaw = 0;
  bool visible = true;
  bool glowy = false;
  bool mix = false;
  bool alphatest = false;
  bool flag = false;
  float glowlevel = 0.7f;
  float baseglowlevel = 0.7f;
  float glowjitter = 0.01f;
  // 0 sinus, 1 still, 2 prox, 3 liquid, 4 field, 5 cascade.
  int32_t glowkind = 0;
  bool glowon = false;
  std::string name;
  int32_t level = 0;
  // Bounding-sphere radius for the camera test.
  float radius = 0;

 private:
  void takeaxesfromworld();
  // Positions at p turned by angle about the current up axis, on top of the
  // stored orientation or instead of it; yaw holds the wrapped angle.
  void place(const D3DXVECTOR3& p, float angle, bool ontoorientation);
};
