// What the three linked platforms share: a move started by "premove" that
// waits a second, travels the distance the board chooses carrying the lever
// switch and the two gears, and rests a second before the free camera returns.
#pragma once

#include <cstdint>
#include <vector>

#include "mechanisms/aic_mechanism.h"

class CPlatformBoard;

// A row of a platform's move table: from the platform's own position, when
// the other platform's position is (or, with among false, is not) one of two
// names, the move's length, direction and destination, and which of the
// platform's three terrain objects are on there.
struct TPlatformMove {
  const char* current;
  const char* other;  // the key of the platform looked at, or null for none
  const char* values[2];
  bool among;
  float target;
  int direction;
  const char* destination;
  bool terrains[3];
};

class aic_linkedplatform : public aic_mechanism {
 public:
  void init() override;

  float travelled = 0;
  float target;
  int direction = 1;
  uint32_t premovestart = 0;
  uint32_t preidlestart = 0;
  CPlatformBoard& board;
  ControllableObject* lever = nullptr;
  TGameObj* leverarm = nullptr;
  TGameObj* leverhandle = nullptr;
  ControllableObject* gear1 = nullptr;
  ControllableObject* gear2 = nullptr;

 protected:
  aic_linkedplatform(const char* id, float target, float rate, const char* lever, const char* start,
                     const std::vector<TPlatformMove>& moves);
  void bind() override;
  void enter(const std::string& state) override;
  void resetcounters() override { travelled = 0; }
  // The row of the move table that applies now, or null.
  const TPlatformMove* choosemove() const;

  // The class's own parts of the entry actions and the handlers.
  virtual void bound() {}
  virtual void premoveentered() = 0;
  virtual void moveentered() {}
  virtual void movechosen(const TPlatformMove&) {}
  virtual void movestarted() = 0;
  virtual void preidleentered() = 0;
  virtual void carry(const D3DXVECTOR3&) {}
  virtual void systemsshow(bool) {}

 private:
  void idle();
  void premove();
  void move();
  void preidle();

  const float rate;
  const std::string levername;
  const char* const start;
  const std::vector<TPlatformMove>& moves;
};
