// Animated characters: each vertex follows up to four bones of its group's
// palette ("bones": per bone a 3 x 3 rotation and a translation, 12 floats),
// by the weights in its colour and the palette indices in its second colour,
// scaled by "character_scale" about the character's feet (the boss is the
// minion drawn larger; a scale never set counts as 1).
//   BORDER  the skin pushed out along its normal by "border_thickness" for
//           every unit of distance from the eye, for an outline of even width
//   ZMAP    the depth seen from the light camera, for the shadow z-map
uniform vec4 bones[165];
uniform mat4 world;
uniform mat4 view_projection;
uniform mat4 view;
uniform float border_thickness;
uniform float character_scale;
uniform vec3 camera_world_pos;

invariant gl_Position;
out vec3 worldpos;
out vec3 worldnormal;
out vec3 viewnormal;
out float viewdepth;
out vec2 uv;
out vec3 mixweights;
out vec2 lightdepth;

// The bone's rotation and translation applied to a point (w 1) or a direction (w 0).
vec3 bonetransform(int bone, vec3 v, float w)
{
  int k = clamp(bone, 0, 54) * 3;
  vec4 a = bones[k], b = bones[k + 1], c = bones[k + 2];
  return vec3(a.x * v.x + a.w * v.y + b.z * v.z + c.y * w,
              a.y * v.x + b.x * v.y + b.w * v.z + c.z * w,
              a.z * v.x + b.y * v.y + c.x * v.z + c.w * w);
}

void main()
{
  vec4 weights = in_diffuse;
  ivec4 palette = ivec4(in_specular * 255.0 + 0.5);
  vec3 p = vec3(0.0), n = vec3(0.0);
  for (int i = 0; i < 4; ++i) {
    if (weights[i] <= 0.0) continue;
    p += bonetransform(palette[i], in_position.xyz, 1.0) * weights[i];
    n += bonetransform(palette[i], in_normal, 0.0) * weights[i];
  }
  p *= character_scale > 0.0 ? character_scale : 1.0;
  vec4 placed = world * vec4(p, 1.0);
  n = mat3(world) * n;
  n = dot(n, n) > 0.0 ? normalize(n) : vec3(0.0, 1.0, 0.0);
#ifdef BORDER
  placed.xyz += n * (border_thickness * distance(placed.xyz, camera_world_pos));
#endif
  worldpos = placed.xyz;
  worldnormal = n;
  viewnormal = normalize(mat3(view) * n);
  viewdepth = -(view * placed).z;
  uv = in_texcoord0.xy;
  mixweights = vec3(1.0, 0.0, 0.0);
  gl_Position = view_projection * placed;
  lightdepth = gl_Position.zw;
}
