// The characters' outline in the border colour, where the stencil shows no
// character; it carries no glow.
uniform vec3 border_color;
layout(location = 0) out vec4 color;

void main()
{
  color = vec4(border_color, 0.0);
}
