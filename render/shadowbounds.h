// Where on the screen the light camera's shadow can fall: the screen rectangle
// of the part of the light camera's frustum that a window of its z-map covers,
// so that the shadow pass shades only the pixels that can be shadowed.
#pragma once

#include <cstdint>

#include "platform/d3dx_math.h"

// Pixels [x0, x1) x [y0, y1), rows from the top; empty when x0 >= x1 or y0 >= y1.
struct TScreenRect {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// A window of the z-map in its coordinates (0 to 1, y downward, as the shadow
// pass reads it) and the nearest depth it holds (0 at the light's near plane,
// 1 at its far): the whole map, or the part that a caster covers. Only points
// deeper than that depth can be shadowed.
struct TZmapWindow {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  float nearest = 0;
};

// The window of a z-map of texels x texels that a caster within the box of
// these corners covers seen from the light (its view-projection given),
// widened by the texels that the shadow pass reads around a point (half a
// texel each way, rounded to the nearest texel) and clipped to the map, with
// the depth of the box's nearest corner. The whole map when the box reaches
// behind the light's eye plane.
TZmapWindow zmapwindow(const D3DXVECTOR3 corners[8], const D3DXMATRIX& lightviewprojection, int32_t texels);

// The pixels of a width x height view (its view-projection given) whose
// points can lie in the light frustum (the light's view-projection given)
// within the window, from its nearest depth to the far plane: the screen
// bounds of that part, cut at the view's near plane (where every point the
// view draws lies), a few pixels wider for rounding and clipped to the view.
// Empty when the part lies wholly behind the view's near plane.
TScreenRect shadowscreenrect(const D3DXMATRIX& viewprojection, const D3DXMATRIX& lightviewprojection,
                             const TZmapWindow& window, int32_t width, int32_t height);
