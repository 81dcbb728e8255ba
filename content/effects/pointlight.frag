// One point light added to the light target: full within its minimum radius,
// fading to nothing at its maximum, by the angle of the G-buffer's surface.
#include "viewposition.glsl"

uniform sampler2D gbuffer_texture;
uniform vec2 rcpFrame;
uniform vec3 light_pos_in_view_space;
uniform vec3 light_color;
uniform float light_min_radius;
uniform float light_max_radius;
layout(location = 0) out vec4 color;

void main()
{
  vec2 screen = gl_FragCoord.xy * rcpFrame;
  vec4 g = texelFetch(gbuffer_texture, ivec2(gl_FragCoord.xy), 0);  // the texel under this pixel
  vec3 toward = light_pos_in_view_space - viewposition(screen, g.a);
  float d = length(toward);
  float reach = 1.0 - smoothstep(light_min_radius, max(light_max_radius, light_min_radius + 0.001), d);
  vec3 n = g.rgb * 2.0 - 1.0;
  float facing = dot(n, n) > 0.0 && d > 0.0 ? max(dot(normalize(n), toward / d), 0.0) : 0.0;
  color = vec4(light_color * (facing * reach), 1.0);
}
