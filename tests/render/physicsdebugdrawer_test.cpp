// The physics debug drawer: its colour conversion, its lines on the device,
// and the physics world's shapes drawn during the composite pass only while
// a debug mode asks for them.
#include "render/physicsdebugdrawer.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/testing/recording.h"
#include "render/device.h"
#include "tests/support/devicefixtures.h"
#include "tests/support/worldtest.h"

namespace {

struct Line {
  float from[3];
  D3DCOLOR fromcolor;
  float to[3];
  D3DCOLOR tocolor;
};
static_assert(sizeof(Line) == 32, "two vertices of position and colour");

Line lineof(const RecordedCall& call) {
  Line line;
  std::memcpy(&line, call.vertices.data(), sizeof(line));
  return line;
}

bool isline(const RecordedCall& call) { return call.text.rfind("DrawPrimitiveUP LINELIST 1 ", 0) == 0; }

TEST(PhysicsDebugColours, EachComponentBecomesMinusItsTruncationModulo256) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  struct Case {
    btVector3 colour;
    D3DCOLOR expected;
  };
  const Case cases[] = {
      {btVector3(1, 1, 0), 0xFFFFFF00},         // opaque yellow
      {btVector3(0.5f, 0.5f, 0.5f), 0xFF000000},  // grey truncates to black
      {btVector3(0, 0, 0), 0xFF000000},
      {btVector3(2, -1, 1.9f), 0xFFFE01FF},     // -2 -> 254, 1 -> 1, -1 -> 255
      {btVector3(nan, infinity, -infinity), 0xFF000000},
      {btVector3(1e30f, -3e9f, 257), 0xFF0000FF},  // far outside every integer type, still defined
  };
  for (const Case& c : cases)
    EXPECT_EQ(DXDebugDrawer::convertcolor(c.colour), c.expected)
        << c.colour.x() << " " << c.colour.y() << " " << c.colour.z();
}

class PhysicsDebugLines : public RecordingDeviceTest {};

TEST_F(PhysicsDebugLines, BothLineCallsDrawOneLineInTheConvertedColours) {
  DXDebugDrawer drawer;
  EXPECT_EQ(drawer.getDebugMode(), 0);
  drawer.drawLine(btVector3(1, 2, 3), btVector3(4, 5, 6), btVector3(1, 0, 0), btVector3(0, 0, 1));
  drawer.drawLine(btVector3(0, 0, 0), btVector3(0, 1, 0), btVector3(0, 1, 0));
  // The shapes the drawer leaves out draw nothing at all.
  drawer.drawSphere(1, btTransform::getIdentity(), btVector3(1, 1, 1));
  drawer.drawTriangle(btVector3(0, 0, 0), btVector3(1, 0, 0), btVector3(0, 1, 0), btVector3(1, 1, 1), 1);
  drawer.drawContactPoint(btVector3(0, 0, 0), btVector3(0, 1, 0), 1, 1, btVector3(1, 1, 1));
  drawer.draw3dText(btVector3(0, 0, 0), "text");
  std::vector<const RecordedCall*> lines;
  for (const RecordedCall& call : log.calls)
    if (call.name() == "DrawPrimitiveUP") lines.push_back(&call);
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_TRUE(isline(*lines[0]));
  Line a = lineof(*lines[0]), b = lineof(*lines[1]);
  EXPECT_EQ(a.from[0], 1);
  EXPECT_EQ(a.to[2], 6);
  EXPECT_EQ(a.fromcolor, 0xFFFF0000u);
  EXPECT_EQ(a.tocolor, 0xFF0000FFu);
  EXPECT_EQ(b.fromcolor, 0xFF00FF00u);
  EXPECT_EQ(b.tocolor, 0xFF00FF00u);
  EXPECT_EQ(b.to[1], 1);
}

TEST(PhysicsDebugReports, GoToTheStandardOutputWithALineBreak) {
  DXDebugDrawer drawer;
  testing::internal::CaptureStdout();
  drawer.reportErrorWarning("shape too thin");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "shape too thin\n");
}

// The composite pass of a loaded level on a recording device.
class PhysicsDebugComposite : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    loadbare();
    device = testing_createrecordingdevice(&log, 64, 48);
    previous = testing_replacedevice(device);
    world.effect = testing_createrecordingeffect(device, &log, {{"CompositeSkinStencilTech", 1}, {"CompositeSkinBorderTech", 1}});
    engine.deferred.create(64, 48);
    // A static box far from the heroine, its corners at (19..21, 9..11, 19..21).
    btTransform pose;
    pose.setIdentity();
    pose.setOrigin(btVector3(20, 10, 20));
    box = world.createrigidbody(0, pose, &shape);
    world.dynamicsworld->addRigidBody(box);
    log.clear();
  }
  void TearDown() override {
    world.dynamicsworld->removeRigidBody(box);
    delete box->getMotionState();
    delete box;
    world.debugdrawer.setDebugMode(0);
    engine.deferred.release();
    world.effect->Release();
    world.effect = nullptr;
    testing_replacedevice(previous);
    device->Release();
    WorldTest::TearDown();
  }
  // Lines whose ends both lie on the box.
  std::vector<size_t> boxlines() const {
    std::vector<size_t> found;
    auto onbox = [](const float* p) {
      for (int i = 0; i < 3; ++i)
        if (std::fabs(p[i] - (i == 1 ? 10 : 20)) > 1.01f) return false;
      return true;
    };
    for (size_t i = 0; i < log.calls.size(); ++i) {
      if (!isline(log.calls[i])) continue;
      Line line = lineof(log.calls[i]);
      if (onbox(line.from) && onbox(line.to)) found.push_back(i);
    }
    return found;
  }

  btBoxShape shape{btVector3(1, 1, 1)};
  btRigidBody* box = nullptr;
  CallLog log;
  LPDIRECT3DDEVICE9 device = nullptr;
  LPDIRECT3DDEVICE9 previous = nullptr;
};

TEST_F(PhysicsDebugComposite, TheWireframeModeDrawsABoxsTwelveEdgesAfterTheClearAndBeforeTheScene) {
  world.debugdrawer.setDebugMode(btIDebugDraw::DBG_DrawWireframe);
  engine.deferred.composite();
  const std::vector<size_t> lines = boxlines();
  ASSERT_EQ(lines.size(), 12u);
  // A static body sleeps: the library's colour for it is green.
  for (size_t i : lines) {
    Line line = lineof(log.calls[i]);
    EXPECT_EQ(line.fromcolor, 0xFF00FF00u);
    EXPECT_EQ(line.tocolor, 0xFF00FF00u);
  }
  // The composite target's clear comes first, the lines next, then the scene
  // (in this bare level its first step is the characters' technique).
  size_t clear = log.calls.size(), scene = log.calls.size();
  for (size_t i = 0; i < log.calls.size(); ++i) {
    const RecordedCall& call = log.calls[i];
    if (clear == log.calls.size() && call.text.rfind("Clear TARGET ", 0) == 0) clear = i;
    if (scene == log.calls.size() && (call.text == "effect.SetTechnique CompositeSkinStencilTech" ||
                                      (call.name().rfind("Draw", 0) == 0 && !isline(call))))
      scene = i;
  }
  EXPECT_LT(clear, lines.front());
  ASSERT_LT(scene, log.calls.size());
  EXPECT_LT(lines.back(), scene);
}

TEST_F(PhysicsDebugComposite, ModeZeroDrawsNoPhysicsLines) {
  engine.deferred.composite();
  EXPECT_TRUE(boxlines().empty());
  for (const RecordedCall& call : log.calls) EXPECT_FALSE(isline(call)) << call.text;
}

}  // namespace
