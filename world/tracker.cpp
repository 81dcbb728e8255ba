/*
 * Stores a path as parallel lists of knots, speeds, turning speeds and waits, and moves a cursor
 * along it. A follower calls nextknot for each target and then reads the speed and wait, which
 * belong to the knot the cursor is on. At either end of the path the cursor turns round or drops
 * to -1, depending on the passes left.
 */
#include "world/tracker.h"

#include <algorithm>
#include <cmath>

namespace {

// Callers compare against this value, so a real knot at this position cannot be told from the end
// of the path.
const D3DXVECTOR3 pathended(-1, -1, -1);
// Knots this far away or farther are never the nearest.
constexpr float farthestknot = 10000000.0f;

float distance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  D3DXVECTOR3 d = a - b;
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

}  // namespace

TTracker::TTracker() = default;

TTracker::TTracker(const std::string& n) : speed(-1) { name = n; }

void TTracker::setcurrentindex(int32_t i) {
  if (i >= -1 && i < getknotcount() - 1) current = i;
}

D3DXVECTOR3 TTracker::getknot(int32_t i) const {
  if (!isknot(i)) return pathended;
  const TKnot& k = knots[i];
  return D3DXVECTOR3(k.x, k.y, k.z);
}

// The four lists share one index, so an insertion or removal must touch them all.
void TTracker::insertat(size_t i, const D3DXVECTOR3& point, bool oneshot, float rot) {
  knots.insert(knots.begin() + i, TKnot{point.x, point.y, point.z, oneshot});
  speeds.insert(speeds.begin() + i, -1.0f);
  rotspeeds.insert(rotspeeds.begin() + i, rot);
  waits.insert(waits.begin() + i, 0.0f);
}

void TTracker::addknot(const D3DXVECTOR3& point) { insertat(knots.size(), point, false, 0); }

void TTracker::insertknot(const D3DXVECTOR3& point, int32_t i) {
  size_t at = static_cast<size_t>(std::clamp(i, 0, getknotcount()));
  insertat(at, point, true, -1);
}

void TTracker::setknotspeed(int32_t i, float v) {
  if (isknot(i)) speeds[i] = v;
}

void TTracker::setknotrotspeed(int32_t i, float v) {
  if (isknot(i)) rotspeeds[i] = v;
}

void TTracker::setknotwait(int32_t i, float v) {
  if (isknot(i)) waits[i] = v;
}

float TTracker::getcurrentspeed() {
  // Values of -1 or less mean the knot has no speed of its own. Speeds 3, -1, 8 read as 3, 3, 8,
  // provided this is called at each knot, since the carried value is stored here.
  if (isknot(current) && speeds[current] > -1) speed = speeds[current];
  return speed;
}

float TTracker::getcurrentrotspeed() {
  if (isknot(current)) rotspeed = rotspeeds[current];
  return rotspeed;
}

float TTracker::getcurrentwait() const { return isknot(current) ? waits[current] : 0.0f; }

// Expects current to equal the knot count. Turning round steps back onto the last knot, so it is
// returned twice: with two passes, three knots give 0, 1, 2, 2, 1, 0 and then the end.
void TTracker::passedlastknot() {
  if (passes == -1) {
    current -= 1;
    forward = false;
  } else if (passesdone < passes - 1) {
    current -= 1;
    passesdone += 1;
    forward = false;
  } else {
    current = -1;
  }
}

void TTracker::passedfirstknot() {
  if (passes == -1) {
    current = 0;
    forward = true;
  } else if (passesdone < passes - 1) {
    current = 0;
    passesdone += 1;
    forward = true;
  } else {
    current = -1;
  }
}

D3DXVECTOR3 TTracker::nextknot() {
  if (knots.empty()) {
    current = -1;
    return pathended;
  }
  // Erasing already moves the cursor on: with knots A, S, B and current 1, removing S leaves 1
  // naming B.
  if (isknot(current) && knots[current].oneshot) {
    // current now names the knot that followed the removed one.
    knots.erase(knots.begin() + current);
    speeds.erase(speeds.begin() + current);
    rotspeeds.erase(rotspeeds.begin() + current);
    waits.erase(waits.begin() + current);
    if (knots.empty()) {
      current = -1;
    } else if (current >= getknotcount()) {
      // The removed knot was the last one: the path goes on as at its end.
      current = getknotcount();
      passedlastknot();
    }
  } else if (forward) {
    current += 1;
    if (current >= getknotcount()) passedlastknot();
  } else {
    current -= 1;
    if (current < 0) passedfirstknot();
  }
  return getknot(current);
}

int32_t TTracker::nearestknot(const D3DXVECTOR3& point) const {
  int32_t nearest = 0;
  float best = farthestknot;
  for (int32_t i = 0; i < getknotcount(); ++i) {
    float d = distance(getknot(i), point);
    // The strict comparison keeps the lowest index on a tie; 0 also comes back when no knot
    // qualifies.
    if (d < best) {
      best = d;
      nearest = i;
    }
  }
  return nearest;
}

float TTracker::getlength() {
  if (length < 0) {
    length = 0;
    for (int32_t i = 0; i + 1 < getknotcount(); ++i) length += distance(getknot(i), getknot(i + 1));
  }
  return length;
}

float TTracker::distancealong(const D3DXVECTOR3& point) {
  // Without this, the end-of-path point would be measured as a knot.
  if (knots.empty()) return 0;
  int32_t n = nearestknot(point);
  float along = 0;
  for (int32_t i = 0; i < n; ++i) along += distance(getknot(i), getknot(i + 1));
  return along + distance(getknot(n), point);
}

int32_t TTracker::knotatdistance(float d) const {
  int32_t i = 0;
  float sum = 0;
  for (;;) {
    // Running out of segments gives an index past the last knot, so check it before indexing the
    // lists.
    if (i >= getknotcount() - 1) return i + 1;
    if (d > sum) {
      sum += distance(getknot(i), getknot(i + 1));
    } else if (d < sum) {
      return i + 1;
    }
    // d equal to a cumulative distance moves on without adding.
    ++i;
  }
}
