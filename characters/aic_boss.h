// The controller of the boss: 26 named states on the minion controller's
// pattern. It sleeps in "disabled" until a script wakes it, chases and strikes
// the heroine, is hurt only by minions thrown into it (three crashes bring it
// down), lies in "deathknockdown" until her upward attack ends it, and on
// disappearing kills every minion and switches the dispensers off.
//
// The controller lives in two files: aic_boss.cpp (record, state table,
// changes of state, animations, entry actions, movement, decisions and the
// strike test) and aic_boss_states.cpp (the per-frame handlers).
#pragma once

#include <string>

#include "characters/aic_minion.h"

class aic_boss : public aic_minion {
 public:
  aic_boss();
  // Takes ownership of the path and runs it once.
  explicit aic_boss(TTracker* patrol);

  // The tuning, the 26 states in table order, the angry texture and glow,
  // then "disabled".
  void init() override;
  // Sound, the state's animation, the entry actions, the census report, then
  // the switch.
  void changestate(std::string state) override;
  // The agent's displacement and turn, separation from the agents within
  // 2.61, and, while awake, the room centre carried along.
  void move(const D3DXVECTOR3& displacement, float turn) override;

  // Decisions; engaging her is the minion's, with this attack hub.
  void attackhub() override;
  // Her states in which the boss reaches her: evading among them, attacking not.
  bool playercanbehitbyboss() const;
  void chooseattack();
  // The heroine hit by the strike of attackkind when she is in reach and in front.
  void striketest();

  // Life given back by "getup".
  static constexpr float getuplife = 25;
  // Life a crash costs.
  static constexpr float crashdamage = 35;

 private:
  void playbossanimation(const std::string& state);
  void entry(const std::string& state, const std::string& left);
  // Any census record in a state of a countered or thrown minion.
  bool minionbeingcountered() const;

  // Handlers (aic_boss_states.cpp).
  void nothing() {}
  void wakeup();
  void still();
  void idlepassive();
  void wanderhandler();
  void faceplayer();
  void chaseplayer();
  void seekburiedplayer();
  void gotoattack();
  void attitude();
  void prepareheavyhit();
  void groundhit();
  void crash();
  void getup();
  void deathknockdown();
  void predead();
  void dead();
  void disappear();
};
