// The glow's source: the composite's colour where its alpha holds a glow (the
// background's 1 of 255 holds none), scaled.
#include "screensample.glsl"

uniform sampler2D diffuse_texture;
uniform float alphapass_intensity;
in vec2 uv;
layout(location = 0) out vec4 color;

void main()
{
  vec4 c = screensample(diffuse_texture, uv);
  float glow = c.a > 1.5 / 255.0 ? c.a : 0.0;
  color = vec4(c.rgb * glow * alphapass_intensity, 1.0);
}
