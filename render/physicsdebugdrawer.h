// The physics world's debug drawing: collision shapes as coloured lines
// through the device's line helper, during the composite pass. The world
// gives it to its physics world; its debug mode is 0 (nothing) until set.
#pragma once

#include <LinearMath/btIDebugDraw.h>

#include <cstdint>

#include "platform/d3dx.h"

class DXDebugDrawer : public btIDebugDraw {
 public:
  ~DXDebugDrawer() override = default;

  void drawLine(const btVector3& from, const btVector3& to, const btVector3& fromColor,
                const btVector3& toColor) override;
  void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override;
  // Spheres from a transform, triangles, contact points and 3D text draw
  // nothing; the library's own defaults draw the rest as lines.
  void drawSphere(btScalar, const btTransform&, const btVector3&) override {}
  using btIDebugDraw::drawSphere;
  void drawTriangle(const btVector3&, const btVector3&, const btVector3&, const btVector3&, btScalar) override {}
  using btIDebugDraw::drawTriangle;
  void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
  // To the standard output, with a line break.
  void reportErrorWarning(const char* text) override;
  void draw3dText(const btVector3&, const char*) override {}
  void setDebugMode(int mode) override { debugmode = mode; }
  int getDebugMode() const override { return debugmode; }

  // An opaque colour whose red, green and blue bytes are each
  // (-trunc(c)) modulo 256 of the component c: 0 gives 0 and 1 gives 255
  // (0.5 gives 0, so grey lines come out black). A component that is not a
  // number, or infinite, gives 0.
  static D3DCOLOR convertcolor(const btVector3& color);

  int32_t debugmode = 0;
};
