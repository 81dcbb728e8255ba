// A HUD image at the layer's opacity ("hud_alpha"), with the look of the
// whole picture.
//   BAR  a bar filled from the left up to "bar_amount_value" (0 to 1), its
//        image tinted by the gradient in "blur_layer1"
#include "colorcorrection.glsl"

uniform sampler2D diffuse_texture;
uniform float hud_alpha;
#ifdef BAR
uniform sampler2D blur_layer1;
uniform float bar_amount_value;
#endif
in vec2 uv;
layout(location = 0) out vec4 color;

void main()
{
  vec4 c = texture(diffuse_texture, uv);
#ifdef BAR
  c.rgb *= texture(blur_layer1, uv).rgb;
  c.a *= uv.x <= bar_amount_value ? 1.0 : 0.0;
#endif
  color = vec4(colorcorrect(c.rgb), c.a * clamp(hud_alpha, 0.0, 1.0));
}
