// Stand-in for the heroine's controller, which the heroine-controller work
// builds: her record as far as her agent, the cameras and the contact rules
// use it (the buried speeds and power gauges, the camera's left vector, the
// ground triangle under her, the script tracker, the dying-while-buried flag)
// and every one of her state names, so that scripts, hits and the contact
// rules find the states they change to. In every state she stands still,
// holding her "idle" animation; in "idle" and "walk" the movement keys make
// her run along the camera's view ("walk", with her "run" animation). A hit
// ("processimpact") leaves her in "idle", or "dead" at life 0; "unbury" takes
// her back on foot; in "dead" she is revived at once, so that she never stays
// at life 0.
#pragma once

#include <string>
#include <vector>

#include "platform/d3dx_math.h"
#include "world/aicontroller.h"

class Player;
class TLogicTriangle;
class TTracker;

// One mark of her trail underground.
struct TTrailCrumb {
  D3DXVECTOR3 position;
  D3DXVECTOR3 up;
  float yaw = 0;
  float special = 0;
  TLogicTriangle* ground = nullptr;
};

class aic_player : public aicontroller {
 public:
  // Her states, in the order her controller registers them.
  static const std::vector<std::string>& statenames();

  // Registers every state; the agent's init then enters "idle".
  void init() override;
  // Into "walk" her "run" cycle replaces "idle"; into any other state "idle"
  // replaces "run". Then the base change of state.
  void changestate(std::string state) override;
  // Follows the tracker for that many passes (the script method "settracker").
  void settracker(TTracker* path, int passes);
  // In "bury", "burying", "idleburied", "walkburied", "backtrack",
  // "buryteleport", "teleporting" or "buryingteleport".
  bool isburiedstate() const;

  float turnrate = 40.0f;
  TTracker* tracker = nullptr;
  std::string currentanim = "idle";
  std::vector<TTrailCrumb> trail;
  D3DXVECTOR3 cameraleft{1, 0, 0};
  float buriedspeed = 3.5f;
  float buriedbasespeed = 3.5f;
  float buriedturnrate = 40.0f;
  float walkspeed = 5.4f;
  float powerupbonus = 0;
  float powerupamount = 7.0f;
  float powerdownpenalty = 0;
  float powerdownamount = 0.875f;
  // Set when damage forces the buried heroine out; her death follows at the
  // end of unburying.
  unsigned char damagedout = 0;
  TLogicTriangle* ground = nullptr;

 private:
  // The owner is the agent's entity.
  Player* agent() const;
  // Every state's handler: she stands where she is.
  void stand();
  // "idle" and "walk": the movement keys run her along the camera's view.
  void move();
  // "dead": she comes back at the checkpoint.
  void revive();
  void sorthit();
  void unbury();
};
