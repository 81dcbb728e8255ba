// Slides and their captions: the slide darkened toward black by its fade
// ("intro_blackness", 1 all black) and the image's own alpha times
// "intro_alpha", the caption's fade, for blending over what is drawn.
#include "colorcorrection.glsl"

uniform sampler2D diffuse_texture;
uniform float intro_blackness;
uniform float intro_alpha;
in vec2 uv;
layout(location = 0) out vec4 color;

void main()
{
  vec4 texel = texture(diffuse_texture, uv);
  vec3 shown = colorcorrect(texel.rgb) * (1.0 - clamp(intro_blackness, 0.0, 1.0));
  color = vec4(shown, texel.a * clamp(intro_alpha, 0.0, 1.0));
}
