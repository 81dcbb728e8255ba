// Level objects in the G-buffer and composite passes. Both passes place every
// vertex by the same expressions, so that the composite's depth test meets
// the depth that the G-buffer pass left.
//   FLAG     the cloth waves along its normal, more toward its free edge (u = 1)
//   LIQUID   the surface swells a little; its texture drifts and wobbles
//   FIELD    the texture scrolls ("field_speed_multiplier" sets the pace)
//   CASCADE  the texture falls
uniform mat4 world;
uniform mat4 view_projection;
uniform mat4 view;
uniform float world_time;
uniform float field_speed_multiplier;

invariant gl_Position;
out vec3 worldpos;
out vec3 viewnormal;
out float viewdepth;
out vec2 uv;
out vec3 mixweights;

void main()
{
  vec4 p = world * vec4(in_position.xyz, 1.0);
  vec3 n = mat3(world) * in_normal;
  n = dot(n, n) > 0.0 ? normalize(n) : vec3(0.0, 1.0, 0.0);
  uv = in_texcoord0.xy;
#ifdef FLAG
  p.xyz += n * (sin(world_time * 4.0 + p.x * 0.8 + p.z * 0.8) * 0.12 * clamp(in_texcoord0.x, 0.0, 1.0));
#endif
#ifdef LIQUID
  p.xyz += n * (sin(world_time * 1.3 + p.x * 0.6) * cos(world_time * 1.1 + p.z * 0.6) * 0.04);
  uv += vec2(world_time * 0.02, 0.0) + vec2(sin(world_time * 0.5 + p.z * 0.3), cos(world_time * 0.4 + p.x * 0.3)) * 0.03;
#endif
#ifdef FIELD
  uv += vec2(0.05, 0.02) * (world_time * field_speed_multiplier);
#endif
#ifdef CASCADE
  uv.y -= world_time * 0.6;
#endif
  worldpos = p.xyz;
  viewnormal = normalize(mat3(view) * n);
  viewdepth = -(view * p).z;
  mixweights = in_diffuse.rgb;
  gl_Position = view_projection * p;
}
