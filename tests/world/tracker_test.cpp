/*
 * Steps trackers along short paths and compares the knots they hand out with expected sequences.
 * Most tests build the same path of three knots, pull knots from it by walking, and compare them
 * as text labels, so a failed check prints a readable route. Walking changes the tracker, so the
 * order of calls within a test matters: a second walk goes on where the first one stopped. The
 * remaining checks cover speeds, waits, the choice of the current knot and distances.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/tracker.h"

namespace {

// The legs are 3 and 4 long, both whole numbers, so lengths and distances can be compared exactly.
const D3DXVECTOR3 K0(0, 0, 0), K1(3, 0, 0), K2(3, 4, 0);
// The point a tracker returns once its path has ended. A real knot at this place could not be told
// apart from it in the labels.
const D3DXVECTOR3 end(-1, -1, -1);

// The tracker comes back before its first step, so the first nextknot gives K0.
TTracker threeknots(int passes) {
  TTracker t;
  for (const D3DXVECTOR3& k : {K0, K1, K2}) t.addknot(k);
  t.setpasses(passes);
  return t;
}

// Compares coordinates exactly, which works because knots are expected back unchanged. Other
// points are printed with six decimals, so (9, 9, 9) reads "(9.000000,9.000000,9.000000)".
std::string label(const D3DXVECTOR3& p) {
  if (p.x == K0.x && p.y == K0.y && p.z == K0.z) return "K0";
  if (p.x == K1.x && p.y == K1.y && p.z == K1.z) return "K1";
  if (p.x == K2.x && p.y == K2.y && p.z == K2.z) return "K2";
  if (p.x == end.x && p.y == end.y && p.z == end.z) return "end";
  return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + ")";
}

// Takes the tracker by reference so that the steps stay in effect for the caller's later checks.
std::vector<std::string> walk(TTracker& t, int steps) {
  std::vector<std::string> seen;
  for (int i = 0; i < steps; ++i) seen.push_back(label(t.nextknot()));
  return seen;
}

using Labels = std::vector<std::string>;

}  // namespace

TEST(Tracker, PassesCountOneWayRuns) {
  // A pass is one run in one direction. On turning, the knot at the turn is handed out twice: with
  // two passes K2 closes the first run and opens the way back. With -1 the runs go on without end,
  // and after a finite number the end point is repeated.
  const struct {
    int passes;
    Labels sequence;
  } cases[] = {
      {1, {"K0", "K1", "K2", "end"}},
      {2, {"K0", "K1", "K2", "K2", "K1", "K0", "end", "end"}},
      {-1, {"K0", "K1", "K2", "K2", "K1", "K0", "K0", "K1", "K2", "K2"}},
  };
  for (const auto& c : cases) {
    TTracker t = threeknots(c.passes);
    EXPECT_EQ(walk(t, static_cast<int>(c.sequence.size())), c.sequence) << "passes " << c.passes;
  }
  TTracker once = threeknots(1);
  // Three steps reach K2 and the fourth leaves the path, after which there is no current index.
  walk(once, 4);
  EXPECT_EQ(once.getcurrentindex(), -1);
  EXPECT_EQ(label(once.getcurrentknot()), "end");
}

TEST(Tracker, OneShotKnotsGoAwayWhenTheFollowerLeavesThem) {
  const D3DXVECTOR3 detour(9, 9, 9);
  TTracker t = threeknots(1);
  EXPECT_EQ(walk(t, 2), (Labels{"K0", "K1"}));
  // After two steps the current index is 1, so the detour goes in front of K1 and takes its place
  // as the current knot without a further step.
  t.insertknot(detour, t.getcurrentindex());
  EXPECT_EQ(label(t.getcurrentknot()), "(9.000000,9.000000,9.000000)");
  EXPECT_EQ(t.getcurrentrotspeed(), -1);
  // Removing it returns the knot that followed it, without advancing further.
  EXPECT_EQ(walk(t, 3), (Labels{"K1", "K2", "end"}));
  // The count is back to three: the detour made it four and was removed on leaving.
  EXPECT_EQ(t.getknotcount(), 3);
}

TEST(Tracker, OneShotKnotsAtTheEdgesOfThePath) {
  const D3DXVECTOR3 detour(9, 9, 9);
  // Inserted at -1: it goes first.
  TTracker front = threeknots(1);
  front.insertknot(detour, -1);
  EXPECT_EQ(walk(front, 4), (Labels{"(9.000000,9.000000,9.000000)", "K0", "K1", "K2"}));

  // The last knot one-shot: leaving it continues as at the path's end.
  TTracker back = threeknots(-1);
  // Index 3 equals the number of knots, so the detour is appended. Leaving it turns the endless
  // walk round at K2.
  back.insertknot(detour, 3);
  EXPECT_EQ(walk(back, 6), (Labels{"K0", "K1", "K2", "(9.000000,9.000000,9.000000)", "K2", "K1"}));
  TTracker backonce = threeknots(1);
  // An index far beyond the end appends just as 3 does.
  backonce.insertknot(detour, 99);
  EXPECT_EQ(walk(backonce, 5), (Labels{"K0", "K1", "K2", "(9.000000,9.000000,9.000000)", "end"}));

  // A path of one one-shot knot ends once it is left.
  TTracker single;
  // Even endless passes cannot go on here, since removing the single knot leaves an empty path.
  single.setpasses(-1);
  single.insertknot(detour, 0);
  EXPECT_EQ(walk(single, 3), (Labels{"(9.000000,9.000000,9.000000)", "end", "end"}));
}

TEST(Tracker, AnEmptyPathHasEnded) {
  for (int passes : {1, 2, -1}) {
    TTracker t;
    t.setpasses(passes);
    EXPECT_EQ(walk(t, 3), (Labels{"end", "end", "end"}));
    EXPECT_EQ(label(t.getknot(0)), "end");
    EXPECT_EQ(t.getlength(), 0);
    EXPECT_EQ(t.distancealong(K1), 0);
    // The answer is 0 although there is no knot 0, so a caller cannot take the result as proof
    // that a knot exists.
    EXPECT_EQ(t.nearestknot(K1), 0);
    EXPECT_EQ(t.getcurrentwait(), 0);
  }
}

TEST(Tracker, KnotSpeedsCarryOverToKnotsWithoutOne) {
  TTracker plain = threeknots(1);
  plain.nextknot();
  // A knot added without a speed of its own moves at 5, while a tracker that has not yet been
  // stepped reports -1.
  EXPECT_EQ(plain.getcurrentspeed(), 5.0f);
  EXPECT_EQ(TTracker("copy").getcurrentspeed(), -1.0f);

  TTracker t = threeknots(1);
  // The speed of 3 set on knot 0 still holds at knots 1 and 2. Rotation speed and wait do not
  // carry over: 0.5 is seen at knot 1 alone and 250 at knot 2 alone, with 0 elsewhere.
  t.setknotspeed(0, 3);
  t.setknotrotspeed(1, 0.5f);
  t.setknotwait(2, 250);
  t.setknotspeed(7, 100);  // no such knot: ignored
  std::vector<float> speeds, rotspeeds, waits;
  for (int i = 0; i < 3; ++i) {
    t.nextknot();
    speeds.push_back(t.getcurrentspeed());
    rotspeeds.push_back(t.getcurrentrotspeed());
    waits.push_back(t.getcurrentwait());
  }
  EXPECT_EQ(speeds, (std::vector<float>{3, 3, 3}));
  EXPECT_EQ(rotspeeds, (std::vector<float>{0, 0.5f, 0}));
  EXPECT_EQ(waits, (std::vector<float>{0, 0, 250}));
}

TEST(Tracker, TheLastKnotCannotBeChosenAsCurrent) {
  TTracker t = threeknots(1);
  t.setcurrentindex(1);
  EXPECT_EQ(t.getcurrentindex(), 1);
  // Neither the last knot's index nor a negative one is accepted. The index stays at 1, and so the
  // next step gives K2.
  t.setcurrentindex(2);
  t.setcurrentindex(-5);
  EXPECT_EQ(t.getcurrentindex(), 1);
  EXPECT_EQ(label(t.nextknot()), "K2");
}

TEST(Tracker, DistancesAlongThePath) {
  // K0 -> K1 is 3 long, K1 -> K2 is 4 long.
  TTracker t = threeknots(1);
  EXPECT_EQ(t.getlength(), 7);
  t.addknot(D3DXVECTOR3(100, 0, 0));
  EXPECT_EQ(t.getlength(), 7);  // computed once and kept

  TTracker u = threeknots(1);
  // The point is 1 away from K2 and 3 away from K1.
  EXPECT_EQ(u.nearestknot(D3DXVECTOR3(3, 3, 0)), 2);
  EXPECT_EQ(u.nearestknot(D3DXVECTOR3(1.5f, 0, 0)), 0);  // equally near: the first
  EXPECT_EQ(u.nearestknot(D3DXVECTOR3(2e7f, 0, 0)), 0);  // too far for any
  // The sum is the path length up to the nearest knot plus the straight distance to that knot. It
  // can therefore exceed the whole length of 7, even for a point beside the last leg.
  EXPECT_EQ(u.distancealong(D3DXVECTOR3(3, 3, 0)), 8);   // 3 + 4 + 1
  EXPECT_EQ(u.distancealong(D3DXVECTOR3(3, 1, 0)), 4);   // nearest K1: 3 + 1

  const struct {
    float d;
    int index;
  } cases[] = {{-1, 1}, {0, 3}, {1.5f, 2}, {3, 3}, {5, 3}, {7, 3}, {50, 3}};
  // The results do not rise steadily with the distance: 0 gives 3, while 1.5, halfway along the
  // first leg, gives 2.
  for (const auto& c : cases) EXPECT_EQ(u.knotatdistance(c.d), c.index) << "d " << c.d;
  EXPECT_EQ(TTracker().knotatdistance(1), 1);
}
