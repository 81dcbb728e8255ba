// The texture as it is, with only the look of the whole picture.
#include "colorcorrection.glsl"

uniform sampler2D diffuse_texture;
in vec2 uv;
layout(location = 0) out vec4 color;

void main()
{
  vec4 texel = texture(diffuse_texture, uv);
  color = vec4(colorcorrect(texel.rgb), texel.a);
}
