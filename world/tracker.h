// A named path of knots that platforms, minions and the on-rails camera follow
// knot by knot. It keeps its own cursor and direction and a number of one-way
// passes (-1: back and forth for ever). Knots inserted at run time are
// one-shot: they go away when the follower leaves them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3dx_math.h"
#include "world/entidad3d.h"

struct TKnot {
  float x = 0, y = 0, z = 0;
  bool oneshot = false;
};

// A tracker is a placed entity whose placement is not used; its name is the
// entity's name.
class TTracker : public CEntidad3D {
 public:
  TTracker();
  explicit TTracker(const std::string& name);

  void setname(const std::string& n) { name = n; }
  std::string getname() const { return name; }
  void setpasses(int32_t n) { passes = n; }

  int32_t getcurrentindex() const { return current; }
  // Ignored for the last knot and beyond (and below -1, before the first).
  void setcurrentindex(int32_t i);

  int32_t getknotcount() const { return static_cast<int32_t>(knots.size()); }
  // A knot that does not exist reads as (-1, -1, -1), the end-of-path point.
  D3DXVECTOR3 getknot(int32_t i) const;
  D3DXVECTOR3 getcurrentknot() const { return getknot(current); }

  void addknot(const D3DXVECTOR3& point);
  // A one-shot knot at i (clamped into 0 .. knot count); current is unchanged.
  void insertknot(const D3DXVECTOR3& point, int32_t i);
  void setknotspeed(int32_t i, float v);
  void setknotrotspeed(int32_t i, float v);
  void setknotwait(int32_t i, float v);

  // A knot's own speed stays in force for the knots after it that have none.
  float getcurrentspeed();
  float getcurrentrotspeed();
  float getcurrentwait() const;

  // The next knot's position, or (-1, -1, -1) when the path has ended.
  D3DXVECTOR3 nextknot();
  int32_t nearestknot(const D3DXVECTOR3& point) const;
  float getlength();
  float distancealong(const D3DXVECTOR3& point);
  int32_t knotatdistance(float d) const;

  std::vector<TKnot> knots;
  int32_t passes = 1;
  int32_t passesdone = 0;
  int32_t current = -1;
  std::vector<float> speeds;
  std::vector<float> rotspeeds;
  std::vector<float> waits;
  bool forward = true;
  float speed = 5.0f;
  float rotspeed = 0;
  float length = -1;

 private:
  bool isknot(int32_t i) const { return i >= 0 && i < getknotcount(); }
  void insertat(size_t i, const D3DXVECTOR3& point, bool oneshot, float rot);
  // The follower has run past the last knot going forward.
  void passedlastknot();
  void passedfirstknot();
};
