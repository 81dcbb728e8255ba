/*
 * Checks a trigger box against a made-up heroine position: the inside test, the codes update()
 * returns, the state after reset() and the console lines of the script methods. The fixture feeds
 * the position through a global source function, so a test moves the heroine by assigning a
 * member. update() compares the present inside test with lastinside and then stores the new
 * result, so the order of calls decides the code.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "scripting/console.h"
#include "world/heroineposition.h"
#include "world/logicbox.h"

namespace {

struct Box : ::testing::Test {
  void SetUp() override {
    box.name = "gate";
    box.mines = D3DXVECTOR3(-1, 0, 2);
    box.maxes = D3DXVECTOR3(1, 3, 4);
    // The source is global and captures this fixture, so TearDown has to unset it before the
    // fixture is destroyed.
    setheroinepositionsource([this](D3DXVECTOR3* p) {
      *p = heroine;
      return present;
    });
    CConsole::getinstance().clear();
    CConsole::getinstance().toggle();
  }
  void TearDown() override {
    setheroinepositionsource(nullptr);
    CConsole::getinstance().clear();
  }
  LogicBox box;
  D3DXVECTOR3 heroine;
  // When false the source reports that there is no heroine, although it still writes a position.
  bool present = true;
};

const D3DXVECTOR3 insidepoint(0, 1, 3);
const D3DXVECTOR3 outsidepoint(5, 1, 3);

}  // namespace

TEST_F(Box, TheBoxIsHalfOpen) {
  // Every comparison with NaN is false, so the box must accept by "at least the minimum and below
  // the maximum". A test that rejected points outside the limits would let NaN in.
  const float nan = std::nanf("");
  const struct {
    D3DXVECTOR3 p;
    bool inside;
  } cases[] = {
      {{0, 1, 3}, true},        {{-1, 0, 2}, true},      {{1, 1, 3}, false},    {{0, 3, 3}, false},
      {{0, 1, 4}, false},       {{-1.0001f, 1, 3}, false}, {{0.9999f, 2.9999f, 3.9999f}, true},
      {{nan, 1, 3}, false},     {{0, nan, 3}, false},    {{0, 1, nan}, false},
  };
  for (const auto& c : cases) {
    heroine = c.p;
    EXPECT_EQ(box.isinside(), c.inside) << c.p.x << " " << c.p.y << " " << c.p.z;
  }
  present = false;
  heroine = insidepoint;
  EXPECT_FALSE(box.isinside());
}

TEST_F(Box, UpdateReportsTheChangeSinceTheLastTest) {
  // All eight combinations of the three flags. The onstay flag matters only when she was inside
  // and still is.
  const struct {
    bool inside, wasinside, onstay;
    int code;
  } table[] = {
      {true, false, false, TRIGGER_ENTERED}, {true, false, true, TRIGGER_ENTERED},
      {false, true, false, TRIGGER_LEFT},    {false, true, true, TRIGGER_LEFT},
      {true, true, true, TRIGGER_STAYED},    {true, true, false, TRIGGER_NOTHING},
      {false, false, true, TRIGGER_NOTHING}, {false, false, false, TRIGGER_NOTHING},
  };
  for (const auto& row : table) {
    box.lastinside = row.wasinside;
    box.onstay = row.onstay;
    heroine = row.inside ? insidepoint : outsidepoint;
    EXPECT_EQ(box.update(), row.code) << row.inside << row.wasinside << row.onstay;
    // The new state is stored whatever the code, even when nothing is reported.
    EXPECT_EQ(box.lastinside, row.inside);
  }
}

TEST_F(Box, TheLevelStartCountsEveryBoxAsHoldingTheHeroine) {
  box.reset();
  EXPECT_TRUE(box.isactive());
  EXPECT_EQ(box.id, -1);
  heroine = outsidepoint;
  // Reset sets lastinside, so a heroine outside counts as having left, once. One who starts inside
  // gives TRIGGER_STAYED and never TRIGGER_ENTERED.
  EXPECT_EQ(box.update(), TRIGGER_LEFT);
  EXPECT_EQ(box.update(), TRIGGER_NOTHING);

  box.reset();
  heroine = insidepoint;
  EXPECT_EQ(box.update(), TRIGGER_STAYED);
  EXPECT_EQ(box.update(), TRIGGER_STAYED);
}

TEST_F(Box, ScriptMethodsSwitchTheFlagsAndReportInGreen) {
  box.reset();
  box.center = D3DXVECTOR3(1, 2.5f, -3);
  // Clears both flags, while on() brings back only the active one.
  box.off();
  EXPECT_FALSE(box.isactive());
  EXPECT_FALSE(box.onstay);
  box.on();
  EXPECT_TRUE(box.isactive());
  EXPECT_FALSE(box.onstay);  // stays off until onstayon
  box.onstayon();
  EXPECT_TRUE(box.onstay);
  box.onstayoff();
  EXPECT_FALSE(box.onstay);
  // Returns the center field, not the middle of the limits, which would be (0, 1.5, 3) here.
  D3DXVECTOR3 c = box.getcenter();
  EXPECT_EQ(c.y, 2.5f);

  const char* expected[] = {
      "<OK> Trigger box 'gate' is now inactive",
      "<OK> Trigger box 'gate' is now active",
      "<OK> OnStay checking for trigger box 'gate' is now active",
      "<OK> OnStay checking for trigger box 'gate' is now inactive",
      "<OK> This trigger center is (1.000000, 2.500000, -3.000000)",
  };
  const auto& lines = CConsole::getinstance().lines;
  // One line for each of the five script calls; reset() and isactive() write none.
  ASSERT_EQ(lines.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(lines[i].text, expected[i]);
    EXPECT_EQ(lines[i].r, 0);
    EXPECT_EQ(lines[i].g, 255);
    EXPECT_EQ(lines[i].b, 0);
  }
}
