// Placeholder for the physics debug drawer, which a rendering issue builds on
// the device's line drawing: the physics world is given it at level load and
// it keeps the debug mode (0, nothing, from construction), but draws nothing.
#pragma once

#include <LinearMath/btIDebugDraw.h>

class DXDebugDrawer : public btIDebugDraw {
 public:
  // Placeholder: lines are drawn once the device can draw them.
  void drawLine(const btVector3&, const btVector3&, const btVector3&) override {}
  void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
  void reportErrorWarning(const char* text) override;
  void draw3dText(const btVector3&, const char*) override {}
  void setDebugMode(int mode) override { debugmode = mode; }
  int getDebugMode() const override { return debugmode; }

  int debugmode = 0;
};
