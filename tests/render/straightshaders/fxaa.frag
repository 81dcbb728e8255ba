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
  vec2 corner = rcpFrameOpt.zw;
  float nw = luma(screensample(diffuse_texture, uv + vec2(-corner.x, -corner.y)).rgb);
  float ne = luma(screensample(diffuse_texture, uv + vec2(corner.x, -corner.y)).rgb);
  float sw = luma(screensample(diffuse_texture, uv + vec2(-corner.x, corner.y)).rgb);
  float se = luma(screensample(diffuse_texture, uv + vec2(corner.x, corner.y)).rgb);
  vec3 middle = screensample(diffuse_texture, uv).rgb;
  float m = luma(middle);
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
