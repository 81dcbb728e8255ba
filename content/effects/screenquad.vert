// Screen rectangles in screen units (0 to 1 from the top left), through the
// projection that the game hands over as "view_projection".
uniform mat4 view_projection;
out vec2 uv;

void main()
{
  gl_Position = view_projection * vec4(in_position.xyz, 1.0);
  uv = in_texcoord0.xy;
}
