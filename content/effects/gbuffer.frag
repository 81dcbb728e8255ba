// The G-buffer: the view-space normal in red, green and blue (0.5 is 0) and
// the distance along the view in alpha, as a fraction of the far plane.
//   ALPHATEST  texels below half opacity leave no surface
#include "tiled.glsl"

uniform sampler2D diffuse_texture;
uniform float camera_zfar;

in vec3 viewnormal;
in float viewdepth;
in vec2 uv;
layout(location = 0) out vec4 gbuffer;

void main()
{
#ifdef ALPHATEST
  if (tiled(diffuse_texture, uv).a < 0.5) discard;
#endif
  gbuffer = vec4(normalize(viewnormal) * 0.5 + 0.5, clamp(viewdepth / camera_zfar, 0.0, 1.0));
}
