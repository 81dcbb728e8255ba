// A point light's volume mesh (a unit sphere) at the light's place and size.
// It is drawn a little larger than the light reaches, so that its flat faces
// lie outside the sphere that the light lights.
uniform mat4 world;
uniform mat4 view_projection;

void main()
{
  gl_Position = view_projection * (world * vec4(in_position.xyz * 1.1, 1.0));
}
