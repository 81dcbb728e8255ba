// The base of every camera: one view (eye, target and the auxiliary up vector
// given to the look-at), the axes and angles derived from it, the projection,
// the combined view-projection and the six frustum planes that the visibility
// tests use. Concrete cameras give the per-frame step.
#pragma once

#include "platform/d3dx_math.h"

// The frustum planes, in the order they are kept and tested.
enum TFrustumPlane { PLANE_LEFT, PLANE_RIGHT, PLANE_TOP, PLANE_BOTTOM, PLANE_NEAR, PLANE_FAR, PLANE_COUNT };

class GameCamera {
 public:
  GameCamera();
  // Cameras are owned and deleted through this base by the camera manager.
  virtual ~GameCamera();
  GameCamera(const GameCamera&) = delete;
  GameCamera& operator=(const GameCamera&) = delete;

  virtual void update(float dt) = 0;

  // The one operation that changes the view; every camera and script goes through it.
  void setlookat(const D3DXVECTOR3& neweye, const D3DXVECTOR3& newtarget, const D3DXVECTOR3& newupaux);
  void setprojection(float newfov, float newaspect, float newnear, float newfar);
  // False only when the sphere lies wholly outside one of the planes; a sphere
  // that straddles a plane counts as inside.
  bool issphereinfrustum(float x, float y, float z, float radius) const;
  // The eye kept out of walls: a small sphere swept from the target toward the
  // wanted eye through the level's physics world stops at the first solid hit.
  // Hits on objects without contact response or on characters are ignored.
  D3DXVECTOR3 collide(const D3DXVECTOR3& wanted) const;

  // Script methods; a pose set through them lasts until the camera's next update.
  void setpos(float x, float y, float z);
  void settarget(float x, float y, float z);
  void setupaux(float x, float y, float z);
  void enablecollision() { collision = true; }
  void disablecollision() { collision = false; }

  D3DXVECTOR3 eye;
  D3DXVECTOR3 target;
  D3DXVECTOR3 upaux;
  // Unit vector from eye to target.
  D3DXVECTOR3 front;
  // upaux x front, normalised.
  D3DXVECTOR3 left;
  // front x left.
  D3DXVECTOR3 up;
  // left x upaux: front flattened against upaux.
  D3DXVECTOR3 forward;
  // Heading and elevation of front relative to the reference orientation, radians.
  float yaw = 0;
  float pitch = 0;
  float fov = 0;
  float aspect = 0;
  float nearplane = 0;
  float farplane = 0;
  D3DXMATRIX view;
  D3DXMATRIX projection;
  D3DXMATRIX viewprojection;
  D3DXPLANE planes[PLANE_COUNT];
  // The orientation yaw and pitch are measured against; identity unless a camera sets it.
  D3DXQUATERNION reference;
  // When set, the following cameras sweep their eye against the world.
  bool collision = true;

 private:
  void computeplanes();
};
