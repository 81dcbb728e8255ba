// The controller of every ordinary enemy: 54 named states run once per frame.
// Each frame its state hands the agent a displacement and a turn
// (aic_minion::move), which the agent applies with its navigation; every
// change of state plays the state's sound and animation, runs the entry
// actions and reports the new state to the combat census.
//
// The controller lives in six files: aic_minion.cpp (record, tuning, state
// table, changes of state and their animations), aic_minion_move.cpp (the
// movement and the separation from other minions), aic_minion_approach.cpp
// (patrolling, noticing, approaching, waiting and circling the heroine, and
// the decisions between them), aic_minion_attack.cpp (winding up and landing
// its blows), aic_minion_reactions.cpp (the entry actions of the fight, the
// reactions to her blows, getting up and dying) and aic_minion_counter.cpp
// (her counters: the flights, the throws into another enemy, the crashes).
#pragma once

#include <memory>
#include <string>

#include "platform/d3dx_math.h"
#include "world/aicontroller.h"
#include "world/tracker.h"

class CCombatCensus;
class Minion;
class Player;

class aic_minion : public aicontroller {
 public:
  aic_minion();
  // Takes ownership of the patrol path, runs it back and forth for ever and
  // takes its first knot.
  explicit aic_minion(TTracker* patrol);
  ~aic_minion() override;

  // The tuning, the 54 states in table order, glow, then initstate.
  void init() override;
  // Sound, the state's animation, the entry actions, the census report, then
  // the switch.
  void changestate(std::string state) override;
  // The only way a state moves the agent: this frame's displacement, the turn
  // from its yaw, and the push away from minions close by.
  // Virtual: the boss separates wider and carries the room centre along.
  virtual void move(const D3DXVECTOR3& displacement, float turn);

  // Steps of the fight that the boss's controller shares.
  // The strike test: the heroine, when she can be hit, within radius + 0.5
  // and inside the cone of that full angle, receives the hit; true when it landed.
  bool deliverhit(const std::string& kind, float radius, float cone, float damage);
  // The impact dispatch by the name of the last hit received.
  void processimpact();
  // The reaction to the third blow of her chain: over a ledge, against a wall,
  // dead or knocked down on the spot.
  void knockdownchoice();
  // The counter dispatch by the heroine's counter state.
  void processcounter();
  // The heroine's special gauge grows by n (within its bounds).
  void reward(float n);
  // The world's minion of that id; null when there is none.
  static Minion* findminion(int32_t id);

  // Entry steps of the fight's states, which their table of entry actions names (aic_minion_attack.cpp, aic_minion_reactions.cpp,
  // aic_minion_counter.cpp).
  void strike(const std::string& state);
  void enterheavyhit(const std::string& state);
  void enterknockdown(const std::string& state);
  void entercounterfly(const std::string& state);
  void enterthrow(const std::string& state);

  // Decisions.
  void sense();
  void engage();
  // Virtual: the boss attacks one time in three, with no count of attackers.
  virtual void attackhub();
  bool playercanbehit() const;
  void chooseattack();
  void startorbit();

  TTracker* getpath() const { return path.get(); }
  // The animation of a state in the combat file's map; "" when it has none.
  static std::string animationof(const std::string& state);
  // The one-shot animation has ended, or none runs.
  bool animationfinished() const;

  // The record.
  std::string initstate = "idle";
  float fov = 0;
  float visionlength = 0;
  float contactradius = 0;
  float scaperadius = 0;
  int32_t maxattackers = 1;
  float shortradius = 0, lightradius = 0, heavyradius = 0;
  float rewarddead = 0, rewardhit = 0, rewardsecondhit = 0, rewardknockdown = 0, rewardairhit = 0,
        rewardfloat = 0, rewardcounter = 0, rewardcrash = 0;
  CCombatCensus* census = nullptr;
  bool haspath = false;
  std::string currentanim;
  // This frame's travel, also the separation step.
  float speed = 0;
  // "short", "light" or "heavy".
  std::string attackkind;
  float orbittravelled = 0;
  // Negative: "orbitleft".
  float orbittarget = 0;
  // Clock reading (ms) noted by entry actions.
  uint32_t statestart = 0;
  int32_t throwtargetid = -1;
  // Looked up by throwtargetid on entering a throw and on every frame of it,
  // since the target may be removed during the flight; never kept across frames.
  Minion* throwtarget = nullptr;
  // No minion had throwtargetid when the throw began.
  bool throwmissed = false;
  // The distance to the target at the last frame of the throw.
  float throwdistance = 0;
  bool noticed = false;
  float searchduration = 0;
  bool countkill = true;
  bool waitnext = false;
  bool spinpending = false;

 protected:
  Minion& agent() const;
  // The world's heroine; null without one.
  Player* heroine() const;
  D3DXVECTOR3 heroineposition() const;
  bool heroineburied() const;
  std::string heroinestate() const;
  static uint32_t now();
  // The state left by the last change.
  std::string previousstate() const;

  // Movement along the agent's own axes.
  void stand() { move(D3DXVECTOR3(0, 0, 0), 0); }
  // The bearing to p clamped to rate x dt either way.
  float turntoward(const D3DXVECTOR3& p, float rate) const;
  void forward(float turn);
  void backward(float turn);

  // The seven distances of the combat file, without the minion's jitter.
  void readtuning();
  // The ground strike's frame against the buried heroine: from 600 ms into the
  // state, while she is buried, she is turned and hit for damage; then, when
  // the animation is done, the chase. Shared with the boss, which hits harder.
  void groundstrike(float damage);
  // Entering "seekburiedplayer": a search point, the search's duration, its start.
  void startsearch();
  // The effects a landed strike of that kind restarts.
  void strikeeffects(const std::string& kind);

  // The body out of the physics world, and back as a collision object of
  // group 2 colliding with every group but 2; each only when needed.
  void removebody();
  void restorebody();

  // Changes of state.
  void playstateanimation(const std::string& state);
  void generalentry(const std::string& state, const std::string& left);
  void approachentry(const std::string& state, const std::string& left);
  void combatentry(const std::string& state);
  // A shake of the current camera.
  static void shake(float z, float up, float zspeed, float upspeed, float ms);
  // Another minion of the world's list flies from a counter.
  bool otherflying() const;
  // A search point near the buried heroine at the path's current index.
  void insertsearchpoint();
  // The walk of "gotoattack", shared with the boss: backing off or closing in
  // to the radius of attackkind within tolerance, with those speeds (units/s)
  // and loops, then its prepare state; a short attack after 3 s.
  struct TApproach {
    float tolerance;
    float backspeed;
    const char* backloop;
    float forwardspeed;
    const char* forwardloop;
  };
  void approachattack(const TApproach& tuning);
  // The search of "seekburiedplayer", shared with the boss, at that speed
  // (units/s) and turn rate (rad/s); false, having done nothing, once she is
  // no longer buried.
  bool searchburied(float speedpersecond, float turnrate);
  // One frame of "faceplayer"'s turn toward her at 2.5 rad/s with its turning
  // loop, shared with the boss; a chase once she is beyond scaperadius.
  void turntoheroine();
  void registerapproachstates();
  void registercombatstates();
  void registerattackstates();
  void registercounterstates();

  // Handlers of noticing, approaching and waiting (aic_minion_approach.cpp).
  void statue();
  void wakeup();
  void idle();
  void wanderhandler();
  void rest();
  void faceplayer();
  void chaseplayer();
  void seekburiedplayer();
  void gotoattack();
  void gotowait();
  void orbit();
  void combatidle();
  void attitude();
  void celebratevictory();
  void clippingdecorator();

  // Handlers of the blows (aic_minion_attack.cpp).
  void preparehit();
  void prepareheavyhit();
  void strikehandler();
  void groundhit();
  // Handlers of the reactions (aic_minion_reactions.cpp).
  void flinch();
  void recieveknockdown();
  void recieveknockdownfallin();
  void recieveknockdownfallout();
  void recieveknockwallin();
  void recieveknockwallout();
  void recieveairhit();
  void recieveairfloatinghitin();
  void recieveairfloatinghitout();
  void recieveupwardhit();
  void getup();
  void dead();
  void disappear();
  // Up again while life is left, else "dead".
  void getupordie();
  // Handlers of the counters (aic_minion_counter.cpp).
  void counterreaction();
  void counterfly();
  void counterfall();
  void counterthrow();
  void countercrash();
  // The thrower crashes alone, without a target.
  void lonecrash();

  // Patrol path, or the search points of a minion without one.
  std::unique_ptr<TTracker> path;
};
