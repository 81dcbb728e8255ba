// The shadow z-map: the depth of the light camera's projection (0 near, 1 far).
in vec2 lightdepth;
layout(location = 0) out vec4 depth;

void main()
{
  depth = vec4(lightdepth.x / lightdepth.y, 0.0, 0.0, 1.0);
}
