// The agent of every enemy, the boss included: a numbered character "minion"
// with a capsule body that follows its animated root, the displacement of its
// controller and its animation's root motion kept on the navigation mesh, its
// life and the damage of its three attacks, the hits it takes, a body thrown
// by the physics when knocked over a ledge, and 24 particle effects carried
// on its bones.
//
// The agent lives in three files: minion.cpp (record, init, update, hits,
// falling, script methods), minion_effects.cpp (the effect table and its
// placement) and minion_navigation.cpp (the navigation probes and the sliding
// along the border of closed zones).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "characters/gameagentfsm.h"

class TLogicTriangle;
class TParticleSystem;
class TQuadObject;

class Minion : public GameAgentFSM {
 public:
  // How many particle effects every minion carries.
  static constexpr size_t effectcount = 24;

  // Named "minion" followed by the id.
  explicit Minion(int32_t id);

  // Model, capsule body (not yet in the physics world), bounding radius, the
  // controller's init, glow, the effects, and the boss's size and damages.
  void init() override;
  // The controller's frame, the displacement kept on the navigation mesh, then
  // either following the thrown body or moving, root motion and placing the
  // body; last the effects to their bones.
  void update(float dt) override;
  // Also the script method "die": life 0 and "dead", reported.
  void die() override;
  // An ordinary minion loses the damage and reacts in "processimpact"; the
  // boss only gives way to "upward" while knocked down.
  void receivehit(TAttackInfo hit) override;
  // Only the flag 2 hurts, and never the boss.
  void processimpact(float damage, int flags) override;

  int32_t getid() const { return id; }
  float getlife() const { return life; }
  // Negative values give 0; there is no upper bound.
  void setlife(float value) { life = value < 0 ? 0 : value; }
  // The heroine's counter landed.
  void receivecounter(const std::string& unused);
  // At point (or moved by it when relative), turned by yaw when turn is set,
  // else facing yaw; the body turns and moves with it.
  void setposition(const D3DXVECTOR3& point, float yaw, bool relative, bool turn);
  // The body leaves the character handling and is thrown away from the heroine.
  void startfall();
  // Physics membership of the body: adding a body that is in the world, or
  // removing one that is not, changes nothing; without a physics world
  // neither does anything.
  bool bodyinphysics() const;
  void removebodyfromphysics();
  // As a rigid body with rigid set, else as a plain collision object.
  void addbodytophysics(int group, int mask, bool rigid);

  // Script methods; states no controller has are refused with a red line.
  void wander();
  void gotoposition(const D3DXVECTOR3& position);
  void stareatplayer();

  // Navigation (minion_navigation.cpp). The first navigation triangle the
  // segment crosses becomes the contact triangle; a miss leaves none.
  bool probesegment(const D3DXVECTOR3& p0, const D3DXVECTOR3& p1);
  // The ground 3 ahead along the heroine's front is missing or closed.
  bool probewall();
  // No ground 3 behind the minion as seen from the heroine; then the push
  // direction is the way from the minion to her.
  bool probeledge();
  // The displacement d kept on the navigation mesh: entering a closed zone
  // slides along its border; no ground below slides (or keeps only the
  // vertical part without slide on miss).
  D3DXVECTOR3 constrainmove(const D3DXVECTOR3& d, bool slideonmiss);
  // Along the contact triangle's border wall crossed by p0 -> p1, scaled by how
  // grazing the move is; zero when no wall is crossed against its face.
  D3DXVECTOR3 slidealongwall(const D3DXVECTOR3& d, const D3DXVECTOR3& p0, const D3DXVECTOR3& p1);
  // The first quad that p0 -> p1 crosses against its face; -1 for none.
  static int findcrossedwall(std::vector<TQuadObject>& quads, const D3DXVECTOR3& p0, const D3DXVECTOR3& p1);

  // Effects (minion_effects.cpp): the system of that suffix, null before they
  // are made.
  TParticleSystem* effect(const std::string& suffix) const;
  // Emission counters reset and emission on; nothing for a missing system.
  void restarteffect(const std::string& suffix);
  // Emission off; nothing for a missing system.
  void stopeffect(const std::string& suffix);
  // The suffix of each effect, in table order.
  static const std::array<const char*, effectcount>& effectsuffixes();

  int32_t id;
  float life = 100;
  float shortdamage = 6;
  float lightdamage = 8;
  float heavydamage = 10;
  // Set by the spawner before init.
  bool boss = false;
  // The body is moved by the physics and the agent follows it.
  bool fallmode = false;
  // The controller's displacement is kept on the navigation mesh.
  bool wallsliding = true;
  // Not owned: the navigation triangle last met by probesegment.
  TLogicTriangle* contacttriangle = nullptr;
  std::string lasthit;
  // From the minion toward the heroine, stored by probeledge.
  D3DXVECTOR3 pushdirection{0, 0, 0};
  // Owned by the particle manager; in the table's order.
  std::array<TParticleSystem*, effectcount> effects{};

 private:
  void applyrootmotion();
  void placebody();
  void followbody();
  void createeffects();
  void placeeffects();
  // The vertical probe through c: c + 5 up to c - 5 up.
  bool probevertical(const D3DXVECTOR3& c);
  std::string controllerstate() const { return getstate(); }
  // Changes the controller's state when it has one.
  void changecontroller(const std::string& state);
};
