// Placeholder for the tracker paths, which the scripting issue builds: a named
// list of knots with a current index, as far as the world's spawning copies
// and starts a path.
#pragma once

#include <string>
#include <vector>

#include "platform/d3dx_math.h"

class TTracker {
 public:
  TTracker() = default;
  explicit TTracker(const std::string& n) : name(n) {}

  const std::string& getname() const { return name; }
  void setpasses(int n) { passes = n; }
  int getcurrentindex() const { return current; }
  // The last knot cannot be chosen.
  void setcurrentindex(int i) {
    if (i < getknotcount() - 1) current = i;
  }
  int getknotcount() const { return static_cast<int>(knots.size()); }
  D3DXVECTOR3 getknot(int i) const { return knots[i]; }
  void addknot(const D3DXVECTOR3& point) { knots.push_back(point); }

  std::string name;
  std::vector<D3DXVECTOR3> knots;
  int current = -1;
  int passes = 1;
};
