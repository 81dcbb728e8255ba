// The final image: the composite (with the radial blur of the heroine's dash
// toward the centre) under the particle composite, plus the bloom layers
// (half, eighth and sixteenth size, by "bloom_intensity" y, z, w) and the glow
// layers (half, and the second and third blurs, by "glow_intensity" x, y, z),
// each sum by its opacity; then the darkened corners and the heroine's green
// corners. The first bloom intensity and the fourth glow intensity weigh
// layers that this chain does not make.
#include "screensample.glsl"

uniform sampler2D diffuse_texture;
uniform sampler2D diffuse_texture2;
uniform sampler2D blur_layer1;
uniform sampler2D blur_layer2;
uniform sampler2D blur_layer3;
uniform sampler2D blur_layer4;
uniform sampler2D blur_layer5;
uniform sampler2D blur_layer6;
uniform vec4 bloom_intensity;
uniform vec4 glow_intensity;
uniform float bloom_opacity;
uniform float glow_opacity;
uniform float radial_blur_strength;
uniform float radial_blur_amount;
uniform float corners_strength;
uniform vec3 corners_color;
uniform float green_corner_amount;
in vec2 uv;
layout(location = 0) out vec4 color;

void main()
{
  // The radial blur's taps toward the centre, the first at the pixel itself
  // (a filtered read at a pixel's centre is its texel). Their count is
  // uniform, and a loop ends for a whole block of pixels at once, while the
  // software rasteriser runs a branch's body for every pixel even when it is
  // false. The test at the loop's end keeps the body from running once more
  // than the count, as a test at its start would: while the blur is off, the
  // one tap is the whole loop.
  float radial = radial_blur_strength * radial_blur_amount;
  int taps = radial > 0.0 ? 8 : 1;
  vec2 step = (vec2(0.5) - uv) * (radial * 0.02);
  vec3 base = vec3(0.0);
  int i = 0;
  do base += screensample(diffuse_texture, uv + step * float(i)).rgb;
  while (++i < taps);
  base /= float(taps);
  vec4 particles = pixelsample(diffuse_texture2);
  base = mix(base, particles.rgb, particles.a);
  // The layers' samplers clamp at their edges, as screensample would.
  vec3 bloom = texture(blur_layer2, uv).rgb * bloom_intensity.y + texture(blur_layer4, uv).rgb * bloom_intensity.z +
               texture(blur_layer6, uv).rgb * bloom_intensity.w;
  vec3 glow = texture(blur_layer1, uv).rgb * glow_intensity.x + texture(blur_layer3, uv).rgb * glow_intensity.y +
              texture(blur_layer5, uv).rgb * glow_intensity.z;
  vec3 c = base + bloom * bloom_opacity + glow * glow_opacity;
  float r = length(uv - vec2(0.5)) * 1.4142136;
  c = mix(c, corners_color, clamp(pow(r, 4.0) * corners_strength * 0.3, 0.0, 1.0));
  c = mix(c, vec3(0.1, 0.9, 0.2), clamp(pow(r, 3.0) * green_corner_amount, 0.0, 1.0));
  color = vec4(c, 1.0);
}
