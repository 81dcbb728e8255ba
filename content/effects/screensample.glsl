// A screen-sized texture read within its edges, whatever the address mode of
// its parameter: taps beyond an edge take the edge's texels.
vec4 screensample(sampler2D s, vec2 at)
{
  vec2 inside = 0.5 / vec2(textureSize(s, 0));
  return texture(s, clamp(at, inside, 1.0 - inside));
}

// The texel under this pixel of a texture the size of the target being drawn:
// the same value a filtered read at the pixel's centre gives, without the
// filtering, which the software rasteriser pays for on every read.
vec4 pixelsample(sampler2D s)
{
  return texelFetch(s, ivec2(gl_FragCoord.xy), 0);
}
