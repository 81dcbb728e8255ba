// Full-screen passes drawn in clip space: positions as they come.
out vec2 uv;

void main()
{
  gl_Position = vec4(in_position.xyz, 1.0);
  uv = in_texcoord0.xy;
}
