// The bloom's source: what of the picture (the composite with the particles
// over it) rises above the threshold of each colour, scaled.
#include "screensample.glsl"

uniform sampler2D diffuse_texture;
uniform sampler2D blur_layer1;
uniform vec3 bloom_threshold;
uniform float brightpass_intensity;
in vec2 uv;
layout(location = 0) out vec4 color;

void main()
{
  vec3 c = screensample(diffuse_texture, uv).rgb;
  vec4 particles = screensample(blur_layer1, uv);
  c = mix(c, particles.rgb, particles.a);
  vec3 above = max(c - bloom_threshold, vec3(0.0)) / max(vec3(1.0) - bloom_threshold, vec3(0.01));
  color = vec4(above * brightpass_intensity, 1.0);
}
