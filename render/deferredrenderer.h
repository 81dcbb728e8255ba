// The level's deferred lighting. Each frame it fills a G-buffer (view-space
// normal and depth) with the level objects, weapons and characters, adds the
// point lights into a light target cleared to the ambient colour, puts the
// shadow of the light camera's z-map into a shadow target, and composes the
// lit picture into the composite target, with the characters' stencil and
// outline passes and the glowing particles; the other particles go to the
// particle-composite target. The G-buffer and the light and shadow targets
// reach the later passes as "gbuffer_texture", "light_texture" and
// "shadow_texture"; the two composite targets feed the post-processing chain.
#pragma once

#include <cstdint>

#include "render/rendertargetset.h"
#include "render/shadowbounds.h"

class GameAgent;
class GameCamera;
class TLight;

class TDeferredRenderer {
 public:
  TDeferredRenderer() = default;
  ~TDeferredRenderer() = default;
  TDeferredRenderer(const TDeferredRenderer&) = delete;
  TDeferredRenderer& operator=(const TDeferredRenderer&) = delete;

  // The five sets at width x height; they share the device's depth-stencil
  // buffer except the shadow target, which draws without one.
  void create(int32_t width, int32_t height);
  void release();
  // G-buffer, light and shadow passes.
  void renderframe();
  // Composite and particle-composite passes.
  void composite();

  TRenderTargetSet gbuffer;
  TRenderTargetSet lighttarget;
  TRenderTargetSet shadowtarget;
  TRenderTargetSet particlecomposite;
  TRenderTargetSet compositetarget;
  int32_t width = 0;
  int32_t height = 0;
  // The shadow-map camera (camera 7), set on entering a level.
  GameCamera* lightcamera = nullptr;

  // The part of the z-map that may hide anything: the window that its caster
  // covers, or the whole map.
  TZmapWindow zmapcovered;
  // The z-map was drawn with that caster alone (or none) into a map of
  // texels x texels: what it covers follows from the caster's pose.
  void zmapdrawn(const GameAgent* caster, int32_t texels);
  // The pixels of the view that the z-map's shadow can reach: those whose
  // points can lie behind what it covers, from the light camera; empty
  // without a light camera.
  TScreenRect shadowrect(const GameCamera& camera) const;
  // The shadow of the light camera's z-map, drawn over the rectangle only;
  // the shadow target's other pixels keep what they hold.
  void drawdirectionallight(GameCamera& camera, const TScreenRect& rect);

 private:
  void drawpointlights(GameCamera& camera);
  void drawdirectionallight(GameCamera& camera);
  // Debug: the selected light's volume in wireframe, at its place and size.
  void drawlightvolumes();
};

// The texture-space bias that turns a light's clip space into z-map
// coordinates: x and y from [-1, 1] to [0, 1], y downward.
D3DXMATRIX shadowbias();
