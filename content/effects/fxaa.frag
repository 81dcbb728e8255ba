// Anti-aliasing of the final image (fast approximate, after Lottes): where the
// luma of the four half-pixel corners shows an edge, the pixel is blurred
// along it; then the look of the whole picture.
#include "colorcorrection.glsl"
#include "screensample.glsl"

uniform sampler2D diffuse_texture;
uniform vec2 rcpFrame;
uniform vec4 rcpFrameOpt;
in vec2 uv;
layout(location = 0) out vec4 color;

float luma(vec3 c)
{
  return dot(c, vec3(0.299, 0.587, 0.114));
}

void main()
{
  // The four half-pixel corners are each the mean of a 2x2 block of texels
  // (the filtered read at a texel corner), so they come from the 3x3 block
  // around the pixel, read without filtering; the luma is linear, so the
  // mean of the lumas is the luma of the mean. Reads past an edge take the
  // edge's texels, as the filtered reads' clamp does.
  ivec2 here = ivec2(gl_FragCoord.xy);
  ivec2 last = textureSize(diffuse_texture, 0) - 1;
  float l[9];
  vec3 middle = vec3(0.0);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      vec3 texel = texelFetch(diffuse_texture, clamp(here + ivec2(i - 1, j - 1), ivec2(0), last), 0).rgb;
      if (i == 1 && j == 1) middle = texel;
      l[j * 3 + i] = luma(texel);
    }
  float nw = 0.25 * (l[0] + l[1] + l[3] + l[4]);
  float ne = 0.25 * (l[1] + l[2] + l[4] + l[5]);
  float sw = 0.25 * (l[3] + l[4] + l[6] + l[7]);
  float se = 0.25 * (l[4] + l[5] + l[7] + l[8]);
  float m = l[4];
  float lowest = min(m, min(min(nw, ne), min(sw, se)));
  float highest = max(m, max(max(nw, ne), max(sw, se)));

  vec2 direction = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
  float reduce = max((nw + ne + sw + se) * (0.25 / 8.0), 1.0 / 128.0);
  float scale = 1.0 / (min(abs(direction.x), abs(direction.y)) + reduce);
  direction = clamp(direction * scale, vec2(-8.0), vec2(8.0)) * rcpFrame;

  vec3 a = 0.5 * (screensample(diffuse_texture, uv + direction * (1.0 / 3.0 - 0.5)).rgb +
                  screensample(diffuse_texture, uv + direction * (2.0 / 3.0 - 0.5)).rgb);
  vec3 b = a * 0.5 + 0.25 * (screensample(diffuse_texture, uv - direction * 0.5).rgb +
                             screensample(diffuse_texture, uv + direction * 0.5).rgb);
  float lb = luma(b);
  vec3 c = (lb < lowest || lb > highest) ? a : b;
  color = vec4(colorcorrect(c), 1.0);
}
