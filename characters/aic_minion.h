// The controller of every ordinary enemy: 54 named states run once per frame.
// Each frame its state hands the agent a displacement and a turn
// (aic_minion::move), which the agent applies with its navigation; every
// change of state plays the state's sound and animation, runs the entry
// actions and reports the new state to the combat census.
//
// The controller lives in four files: aic_minion.cpp (record, tuning, state
// table, changes of state and their animations), aic_minion_move.cpp (the
// movement and the separation from other minions), aic_minion_approach.cpp
// (patrolling, noticing, approaching, waiting and circling the heroine, and
// the decisions between them) and aic_minion_combat_placeholder.cpp (the
// attack and hit-reaction states, placeholders until the fighting is built).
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

  // Decisions.
  void sense();
  void engage();
  void attackhub();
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
  float statestart = 0;
  int32_t throwtargetid = -1;
  Minion* throwtarget = nullptr;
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
  static float now();
  // The state left by the last change.
  std::string previousstate() const;

  // Movement along the agent's own axes.
  void stand() { move(D3DXVECTOR3(0, 0, 0), 0); }
  // The bearing to p clamped to rate x dt either way.
  float turntoward(const D3DXVECTOR3& p, float rate) const;
  void forward(float turn);
  void backward(float turn);

  // The body out of the physics world, and back as a collision object of
  // group 2 colliding with every group but 2; each only when needed.
  void removebody();
  void restorebody();

  // Changes of state.
  void playstateanimation(const std::string& state);
  void generalentry(const std::string& state, const std::string& left);
  void approachentry(const std::string& state, const std::string& left);
  void combatentry(const std::string& state);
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

  // Handlers of the fighting (aic_minion_combat_placeholder.cpp).
  void groundhit();
  void fightplaceholder();
  void dead();
  void disappear();

  // Patrol path, or the search points of a minion without one.
  std::unique_ptr<TTracker> path;
};
