// The heroine's controller: 56 named states run once per frame. On foot it
// hands her agent a velocity and a desired yaw each frame and leaves the
// physics to her character controller; underground it places her directly on
// the logic triangles of the level, leaving a trail of crumbs; from a teleport
// spot it flies her to the partner spot.
//
// The handlers live in six files: aic_player.cpp (record, changes of state,
// shared steps), aic_player_entry.cpp (what entering each state does),
// aic_player_foot.cpp (walking, jumping, falling, script states),
// aic_player_buried.cpp (burying, moving underground, trail, teleport),
// aic_player_combat.cpp (the attack chain, counters, evasion, the hits she
// takes, death) and aic_player_combat_air.cpp (the air and upward attacks).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3dx_math.h"
#include "world/aicontroller.h"

class GameAgentFSM;
class Player;
class TGameObj;
class TLogicTriangle;
class TQuadObject;
class TTracker;
namespace mossvale {
class btKinematicCharacterController;
}

// One mark of the underground trail.
struct TTrailCrumb {
  D3DXVECTOR3 position;
  D3DXVECTOR3 up;
  float yaw = 0;
  // The agent's special gauge when the crumb was left.
  float special = 0;
  TLogicTriangle* ground = nullptr;
};

class aic_player : public aicontroller {
 public:
  aic_player();
  ~aic_player() override;

  // Registers the 56 states in their order and sets the record to its
  // starting values; the agent's init then enters "idle".
  void init() override;
  // Clears the cycles and actions of the state left (except on entering
  // "bury", "buryteleport", "teleporting" and "unburyteleport"), runs the
  // entry actions of the new state, then switches.
  void changestate(std::string state) override;

  bool isburiedstate() const;
  bool isteleportstate() const;
  // The states of the teleport flight, in which she is hidden.
  static bool inflight(const std::string& state);
  // The path "luawalk" follows; takes its first knot.
  void settracker(TTracker* path, int passes);

  // Shared steps.
  void clearcycles();
  void stopactions();
  // Velocity 0 and desired yaw = her yaw.
  void stand();
  // The newest one-shot animation has stopped; none at all counts as finished.
  bool actionfinished() const;
  // The newest one-shot animation has stopped; false when there is none.
  bool newestactionstopped() const;
  // Writes the desired yaw: a step of rate x dt from her yaw toward target, the short way round.
  void turntowards(float target, float rate);
  // targetyaw (and underground burieddisplacement) from the movement input and the camera.
  void readmoveintent();

  // Enemy state tests; the first three hold for the boss whatever its state.
  static bool canhitenemy(const GameAgentFSM* enemy);
  static bool canairhitenemy(const GameAgentFSM* enemy);
  static bool canupwardhitenemy(const GameAgentFSM* enemy);
  static bool enemyprepareshit(const GameAgentFSM* enemy);
  // The enemy while it is still in the world's list and neither "dead" nor
  // "disappear"; null otherwise. Targets kept across frames go through it.
  static GameAgentFSM* liveenemy(GameAgentFSM* enemy);
  // The first enemy by the air slam's reach and cone, null for none.
  GameAgentFSM* airslamtarget() const;
  // The air attack begun from a jump: the punish of an enemy flying from a
  // counter, else the slam.
  void chooseairattack();

  // Underground.
  // Through the terrain grid's cells of her position and of the segment's end:
  // the first active triangle the segment crosses becomes the ground (the
  // current ground counts only with anyhit).
  bool probeground(const D3DXVECTOR3& start, const D3DXVECTOR3& end, bool anyhit);
  // A step p -> p + D that found no ground: slides along the border wall it
  // crosses and returns the slide factor (0 when it cannot move).
  float slidealongedge(const D3DXVECTOR3& from, const D3DXVECTOR3& to);
  // The first quad the segment crosses against its face; -1 for none.
  static int findcrossededge(std::vector<TQuadObject>& quads, const D3DXVECTOR3& from, const D3DXVECTOR3& to);
  // The three border walls of a triangle, each facing into the triangle.
  static std::vector<TQuadObject> borderwalls(const TLogicTriangle& triangle);
  void aligntoground();
  // Onto the ground's hit point, aligned to it, leaving a crumb when far from the last.
  void settle();
  void pushcrumb();
  void pushcrumb(TLogicTriangle* crumbground);
  bool farfromlastcrumb() const;
  const TTrailCrumb& lastcrumb() const { return trail.back(); }
  void popcrumb();
  void cleartrail() { trail.clear(); }

  // The record.
  float turnrate = 40.0f;
  TTracker* tracker = nullptr;
  std::string currentanim;
  std::vector<TTrailCrumb> trail;
  D3DXVECTOR3 cameraleft{1, 0, 0};
  float buriedspeed = 3.5f;
  float buriedbasespeed = 3.5f;
  float buriedturnrate = 40.0f;
  float walkspeed = 5.4f;
  float jumpmovespeed = 4.5f;
  float doublejumpmovespeed = 4.5f;
  float teleportspeed = 25.0f;
  float powerupbonus = 0;
  float powerupamount = 7.0f;
  float powerdownpenalty = 0;
  float powerdownamount = 0.875f;
  float pushdistance = 0;
  // Millisecond clock readings, compared through elapsed().
  uint32_t counterstart = 0;
  uint32_t groundtime = 0;
  uint32_t combattime = 0;
  // When the push-back of "receivedamage" began.
  uint32_t pushstart = 0;
  float targetyaw = 0;
  D3DXVECTOR3 burieddisplacement{0, 0, 0};
  bool upwardrequest = false;
  bool damagedout = false;
  float unburytilt = 0;
  GameAgentFSM* airtarget = nullptr;
  int combostep = 0;
  bool attackqueued = false;
  GameAgentFSM* counterenemy = nullptr;
  bool counterdone = false;
  bool counterwindow = true;
  bool attackhit = false;
  bool airhit = false;
  D3DXVECTOR3 counterposition{0, 0, 0};
  TLogicTriangle* ground = nullptr;
  // The disabled spots reached in this teleport flight, so that a ring of
  // disabled spots cannot keep her flying.
  std::vector<TGameObj*> teleportvisited;

 private:
  // The agent this controller drives.
  Player& heroine() const;
  mossvale::btKinematicCharacterController* body() const;
  // The millisecond clock, and the time since a reading of it: unsigned
  // arithmetic keeps every millisecond and stays right across the clock's
  // wrap after 49.7 days.
  static uint32_t now();
  static bool elapsed(uint32_t since, uint32_t ms) { return now() - since >= ms; }
  // Input; no input manager reads as nothing held.
  bool pressed(int action) const;
  bool held(int action) const;
  bool moving() const;
  // Her tilt in degrees: the angle of her up vector from the world's up.
  float tilt() const;
  uint32_t groundkind() const;
  D3DXVECTOR3 groundnormal() const;
  // Both jump flags of the character controller set again.
  void restorejumps();
  // A stance's or walk's ground test; true when it found a triangle.
  bool groundcheck();
  // "idle" and "walk": refill on special ground, then "burying" with bury held.
  bool groundcheckwithrefill();
  // Attack, counter or evade pressed: the state that starts it. The evasion
  // first turns her toward a held direction when turn is set.
  bool fightrequested(bool turn);
  // Bury pressed on a teleport spot: "buryingteleport".
  bool teleportrequested();
  bool anyincombat() const;
  // In the air: "falling" once the off-ground delay has run; true when it changed.
  bool fallwhenoffground();

  // Entry actions (aic_player_entry.cpp).
  void runentryactions(const std::string& entered, const std::string& left);
  void effecton(const std::string& name);
  void effectoff(const std::string& name);
  void effectrestart(const std::string& name);
  void walkdustoff();
  void buryeffects();
  void takecameraleft();
  void enterunburying();
  void enterdead();
  void enterattackin();
  void enterattackmid();
  void enterattackout();
  void enterevasion();
  void entercounter();
  void startcountertimer();
  void entercounterview();
  void enterreceivehit();
  void enterreceiveknockdown();
  void showheroine();
  void enterupwardattackmid();
  void enterhover();
  void enterairstrike();
  void enterairattackmid();
  void enterreceivedamage();

  // On foot and in the air (aic_player_foot.cpp).
  void nocontrol();
  void idle();
  void combatidle();
  void walk();
  void turning();
  void jumpv();
  void jumpingv();
  void jumpdoublev();
  void jumpingdoublev();
  void jumpingsteps(float speed);
  void landingv();
  void landingf();
  void landinghard();
  void falling();
  void imbalancein();
  void imbalancemid();
  void imbalanceout();
  void luawalk();

  // Underground and teleport (aic_player_buried.cpp).
  void bury();
  void burying();
  void idleburied();
  void walkburied();
  void backtrack();
  void unbury();
  void unburying();
  void nosy();
  void buryingteleport();
  void buryteleport();
  void teleporting();
  void unburyingteleport();
  void unburyteleport();
  // Underground steps of walkburied.
  bool transitiontest(const D3DXVECTOR3& p, const D3DXVECTOR3& n);
  // probeground, passing over the triangles that lie in the plane of the given one.
  bool probe(const D3DXVECTOR3& start, const D3DXVECTOR3& end, bool anyhit, const TLogicTriangle* plane);
  // A probe through the ground under the step p + burieddisplacement.
  bool groundunderstep(const D3DXVECTOR3& p, const D3DXVECTOR3& n);
  void crossonto(TLogicTriangle* left);
  void standoncrumbground(const TTrailCrumb& crumb);
  // An upward attack asked for underground: true when it took the update.
  bool upwardattackrequest(uint32_t forbidden);
  // The end of her flight: she comes up at the spot reached.
  void arriveat(TGameObj* spot);
  // Whatever ends the flight shows her again, in the body of her form.
  void endflight();
  // The walking form again at the end of "unburying" and of the upward attack.
  void backonfoot();

  // Fighting (aic_player_combat.cpp).
  void attackin();
  void attackmid();
  void attackout();
  void counter();
  void preparecountersuccess();
  void countersuccess();
  void facecounter();
  void processimpact();
  void receivehit();
  void receivedamage();
  void evasionin();
  void evasionout();
  void dead();
  // The hit of that name and damage on the enemy.
  void strikeenemy(GameAgentFSM* enemy, const std::string& name, float damage);
  // The kick's effects on a hit: the shield's on the boss, else the dust's.
  void kickeffects(bool boss, const char* side);
  // Evade held: turned toward a held direction, "evasion_in"; true when it changed.
  bool evasionrequested();
  // The one-shot animation named currentanim has ended: stopped, the time
  // noted and "combatidle".
  bool endtocombatidle(const std::string& animation);

  // In the air and from underground (aic_player_combat_air.cpp).
  void airpunishin();
  void airpunishout();
  void airattackin();
  void airattackmid();
  void airattackout();
  void upwardattackin();
  void upwardattackmid();
  void upwardattackout();
};
