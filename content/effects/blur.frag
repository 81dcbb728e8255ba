// A nine-tap Gaussian blur along one axis, its taps
// "kernel_spread" / 2 texels of the stage's own target apart ("texture_size_x", "texture_size_y").
//   HORIZONTAL  along x; otherwise along y
//   MRT         two layers at once, "blur_layer1" (the bloom, scaled by
//               "bloom_blur_weights") and "blur_layer2" (the glow, scaled by
//               "glow_blur_weights"), into the stage's two targets; otherwise
//               "diffuse_texture" into one
#include "screensample.glsl"

uniform float kernel_spread;
uniform int texture_size_x;
uniform int texture_size_y;
#ifdef MRT
uniform sampler2D blur_layer1;
uniform sampler2D blur_layer2;
uniform float bloom_blur_weights;
uniform float glow_blur_weights;
layout(location = 0) out vec4 layer1;
layout(location = 1) out vec4 layer2;
#else
uniform sampler2D diffuse_texture;
layout(location = 0) out vec4 color;
#endif
in vec2 uv;

#ifdef MRT
// The layers' samplers clamp at their edges, which gives what screensample's
// clamp of the coordinates gives, without its arithmetic for every tap.
#define tap(s, at) texture(s, at)
#else
#define tap(s, at) screensample(s, at)
#endif

const float weights[5] = float[](0.2270270, 0.1945946, 0.1216216, 0.0540540, 0.0162162);

// The nine taps written out: the software rasteriser runs a loop's body once
// more than its count for every pixel, and reads a constant array indexed by
// a loop counter one pixel at a time, which cost more than the taps.
vec3 blur(sampler2D s, vec2 step)
{
  vec3 sum = tap(s, uv).rgb * weights[0];
  sum += (tap(s, uv + step).rgb + tap(s, uv - step).rgb) * weights[1];
  sum += (tap(s, uv + 2.0 * step).rgb + tap(s, uv - 2.0 * step).rgb) * weights[2];
  sum += (tap(s, uv + 3.0 * step).rgb + tap(s, uv - 3.0 * step).rgb) * weights[3];
  sum += (tap(s, uv + 4.0 * step).rgb + tap(s, uv - 4.0 * step).rgb) * weights[4];
  return sum;
}

void main()
{
#ifdef HORIZONTAL
  vec2 step = vec2(1.0 / float(max(texture_size_x, 1)), 0.0);
#else
  vec2 step = vec2(0.0, 1.0 / float(max(texture_size_y, 1)));
#endif
  step *= kernel_spread * 0.5;
#ifdef MRT
  layer1 = vec4(blur(blur_layer1, step) * bloom_blur_weights, 1.0);
  layer2 = vec4(blur(blur_layer2, step) * glow_blur_weights, 1.0);
#else
  color = vec4(blur(diffuse_texture, step), 1.0);
#endif
}
