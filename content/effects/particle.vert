// Camera-facing particle sprites drawn in batches through the particle
// manager's quad mesh: quad k carries z = 3k, the first of its particle's three
// registers in "particle_data" (position and size; colour correction and
// alpha; angle and sprite frame, which wraps by the sheet's frame count). Its
// corners (x, y in -1..1) turn by the angle in the plane of the camera's left
// and up vectors.
uniform vec4 particle_data[192];
uniform mat4 view_projection;
uniform vec3 camera_left;
uniform vec3 camera_up;
uniform vec2 inv_nframes;

out vec3 worldpos;
out vec2 uv;
out vec4 tint;

void main()
{
  int r = clamp(int(in_position.z + 0.5), 0, 189);
  vec4 placed = particle_data[r], look = particle_data[r + 1], turn = particle_data[r + 2];
  float s = sin(turn.x), c = cos(turn.x);
  vec2 corner = vec2(in_position.x * c - in_position.y * s, in_position.x * s + in_position.y * c);
  vec3 p = placed.xyz + (camera_left * corner.x + camera_up * corner.y) * placed.w;
  float columns = max(floor(1.0 / max(inv_nframes.x, 0.0001) + 0.5), 1.0);
  float rows = max(floor(1.0 / max(inv_nframes.y, 0.0001) + 0.5), 1.0);
  // The frame runs on past the sheet's last one: it starts the sheet again.
  float frame = mod(max(floor(turn.y), 0.0), columns * rows);
  uv = (vec2(mod(frame, columns), floor(frame / columns)) + in_texcoord0.xy) * inv_nframes;
  tint = look;
  worldpos = p;
  gl_Position = view_projection * vec4(p, 1.0);
}
