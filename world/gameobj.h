// A placed level object: an entity with its render-mesh record, an optional
// physics body and the collision response that the contact rules act on.
// Scene objects and weapons are TGameObj; a ControllableObject is a copy that
// shares the body and the mesh record, so both are held shared and freed once,
// by whichever of the two objects goes last.
#pragma once

#include <cstdint>
#include <memory>

#include "world/entidad3d.h"
#include "world/meshinstance.h"

class btCollisionObject;
class btRigidBody;

// Collision response bits.
enum TResponse : int32_t {
  RESPONSE_DEATH = 0x2,
  RESPONSE_BLADE = 0x4,
  RESPONSE_VAPOUR = 0x8,
  RESPONSE_TELEPORT = 0x10,
  RESPONSE_POWERUP = 0x20,
  RESPONSE_POWERDOWN = 0x40,
};

class TGameObj : public CEntidad3D {
 public:
  TGameObj();
  // Virtual so that a controllable object released as a TGameObj frees its controller.
  virtual ~TGameObj();
  TGameObj(const TGameObj&) = delete;
  TGameObj& operator=(const TGameObj&) = delete;

  // Takes ownership of the body (null for none) and makes this object its user pointer.
  void setbody(btCollisionObject* body);
  btCollisionObject* getbody() const { return body.get(); }
  // The body as a rigid body, or null.
  btRigidBody* getrigidbody() const;
  TMeshInstance* getmesh() const { return mesh.get(); }
  // Whether the body is in a physics world right now.
  bool isbodyinworld() const;

  // Places the object turned by angle relative to its facing, and its body with it.
  void setlocation(const D3DXVECTOR3& position, float angle);
  // CEntidad3D::rotatearound, and the body follows.
  void rotatearound(float angle, const D3DXVECTOR3& point, const D3DXVECTOR3& axis);
  // Invisible, and the body leaves the physics world if it is in it.
  void hide();
  // Visible, and the body rejoins the physics world if it is out of it, with
  // the group and mask it had there (the library's default filter for its kind
  // when it was never in).
  void unhide();
  bool isvisible() const { return visible; }
  // Visibility only: the body stays where it is.
  void setvisible(bool v) { visible = v; }
  void enableteleport() { teleportenabled = true; }
  void disableteleport() { teleportenabled = false; }
  // Inside an effect pass: the world matrix, then per subset of the mesh its
  // material's textures and the glow, committed, and the subset drawn; with
  // setupstreams each subset binds the mesh's vertex stream first.
  void draw(bool setupstreams);
  // Accepts exactly 1, 2, 4, 8 and 16; power-up and power-down cannot be set from scripts.
  void changeresponse(int value);

  int32_t response = 0;
  int32_t teleportid = 0;
  bool teleportenabled = true;
  // A controllable object takes its pose from its body each frame.
  bool physicssync = false;

 protected:
  struct SharedFrom {};
  // For copies: shares the source's mesh record and body instead of making its own.
  TGameObj(SharedFrom, const TGameObj& source);
  // Pushes the world matrix to the body.
  void pushposetobody();

  std::shared_ptr<TMeshInstance> mesh;
  std::shared_ptr<btCollisionObject> body;

 private:
  // The filter the body had when hide took it out of the world.
  bool hasfilter = false;
  int filtergroup = 0;
  int filtermask = 0;
};
