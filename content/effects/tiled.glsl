// A level texture repeated over its object. The texture parameters of the
// screen passes clamp at their edges, so the repeat is made here; the slopes
// of the unwrapped coordinates keep the mip level smooth across the seams.
vec4 tiled(sampler2D s, vec2 uv)
{
  return textureGrad(s, fract(uv), dFdx(uv), dFdy(uv));
}
