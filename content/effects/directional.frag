// The shadow of the light camera: how much a G-buffer point is darkened
// ("shadow_opacity" where the heroine's z-map lies between it and the light
// camera), in red. Four neighbouring z-map texels soften the edge. Where
// nothing is shadowed it gives the pass's clear value, 0 in every channel, so
// that the pass may leave out the pixels that no shadow can reach.
#include "viewposition.glsl"

uniform sampler2D gbuffer_texture;
uniform sampler2D zmap_texture;
uniform mat4 view_space_to_light_proj_offset;
uniform vec3 light_color;
uniform float shadow_opacity;
in vec2 uv;
layout(location = 0) out vec4 color;

void main()
{
  vec4 g = texelFetch(gbuffer_texture, ivec2(gl_FragCoord.xy), 0);  // the texel under this pixel
  float shadow = 0.0;
  vec4 l = view_space_to_light_proj_offset * vec4(viewposition(uv, g.a), 1.0);
  if (g.a < 1.0 && l.w > 0.0) {
    vec3 s = l.xyz / l.w;
    if (all(greaterThan(s.xy, vec2(0.0))) && all(lessThan(s.xy, vec2(1.0))) && s.z < 1.0) {
      vec2 texel = 0.5 / vec2(textureSize(zmap_texture, 0));
      float covered = 0.0;
      covered += s.z - 0.001 > texture(zmap_texture, s.xy + vec2(-texel.x, -texel.y)).r ? 1.0 : 0.0;
      covered += s.z - 0.001 > texture(zmap_texture, s.xy + vec2(texel.x, -texel.y)).r ? 1.0 : 0.0;
      covered += s.z - 0.001 > texture(zmap_texture, s.xy + vec2(-texel.x, texel.y)).r ? 1.0 : 0.0;
      covered += s.z - 0.001 > texture(zmap_texture, s.xy + vec2(texel.x, texel.y)).r ? 1.0 : 0.0;
      shadow = covered * 0.25 * shadow_opacity;
    }
  }
  // Alpha 0, as the pass's clear leaves the pixels it does not draw.
  color = vec4(light_color * shadow, 0.0);
}
