// A particle's sprite tinted by its colour correction (0.5 leaves it as it
// is) at its alpha, faded where it comes within "particle_softness" metres of
// the surface behind it (0 keeps it hard).
//   GLOWING  its alpha also carries its glow ("glow_level") for the glow chain
uniform sampler2D diffuse_texture;
uniform sampler2D gbuffer_texture;
uniform mat4 view;
uniform vec2 rcpFrame;
uniform float camera_zfar;
uniform float particle_softness;
uniform float glow_level;

in vec3 worldpos;
in vec2 uv;
in vec4 tint;
layout(location = 0) out vec4 color;

void main()
{
  vec4 t = texture(diffuse_texture, uv);
  float a = t.a * tint.a;
  if (particle_softness > 0.0) {
    float surface = texture(gbuffer_texture, gl_FragCoord.xy * rcpFrame).a * camera_zfar;
    float depth = -(view * vec4(worldpos, 1.0)).z;
    a *= clamp((surface - depth) / particle_softness, 0.0, 1.0);
  }
#ifdef GLOWING
  a *= clamp(glow_level, 0.0, 1.0);
#endif
  color = vec4(t.rgb * tint.rgb * 2.0, a);
}
