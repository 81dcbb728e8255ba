// A screen-sized texture read within its edges, whatever the address mode of
// its parameter: taps beyond an edge take the edge's texels.
vec4 screensample(sampler2D s, vec2 at)
{
  vec2 inside = 0.5 / vec2(textureSize(s, 0));
  return texture(s, clamp(at, inside, 1.0 - inside));
}
