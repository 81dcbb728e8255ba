// The view-space point of a G-buffer texel: its screen position (0 to 1 from
// the top left) along the view ray, at its stored depth ("TanAspect": the
// view's half extents at distance 1, the y one negative since rows run down).
uniform vec2 TanAspect;
uniform float camera_zfar;

vec3 viewposition(vec2 screen, float depth)
{
  float z = depth * camera_zfar;
  return vec3((screen.x * 2.0 - 1.0) * TanAspect.x * z, (screen.y * 2.0 - 1.0) * TanAspect.y * z, -z);
}
