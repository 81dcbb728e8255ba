// A level texture repeated over its object, by hand: the texture read at the
// coordinates' fractions with the slopes of the unwrapped coordinates, which
// keep the mip level smooth across the seams. The game's passes read level
// textures through a repeating sampler with a plain texture() instead.
vec4 tiled(sampler2D s, vec2 uv)
{
  return textureGrad(s, fract(uv), dFdx(uv), dFdy(uv));
}
