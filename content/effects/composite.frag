// The lit picture of a level object: its texture times the light target,
// darkened toward the shadow colour by the shadow target, fogged by its
// distance from the eye. Alpha carries the object's glow for the glow chain.
//   ALPHATEST  texels below half opacity are not drawn
//   MIX        three textures blended by the vertex colour's red, green, blue
//   GLOWING    lit by its glow level too, fogged by the glow fog, glow in alpha
//   UNLIT      its texture as it is, without lights, shadow or fog (fields, skies)
//   SKIN       characters: a rim of light where the surface turns away from the
//              eye ("fresnel_opacity")
#include "tiled.glsl"
#include "fog.glsl"

uniform sampler2D diffuse_texture;
uniform sampler2D diffuse_texture2;
uniform sampler2D diffuse_texture3;
uniform sampler2D light_texture;
uniform sampler2D shadow_texture;
uniform vec2 rcpFrame;
uniform vec3 cam_pos_world;
uniform vec3 shadow_color;
uniform float glow_level;
uniform vec3 fog_color;
uniform float fog_start;
uniform float fog_end;
uniform vec3 glow_fog_color;
uniform float glow_fog_start;
uniform float glow_fog_end;
#ifdef SKIN
uniform float fresnel_opacity;
in vec3 worldnormal;
#endif

in vec3 worldpos;
in vec2 uv;
in vec3 mixweights;
layout(location = 0) out vec4 color;

vec4 albedo()
{
  vec4 first = tiled(diffuse_texture, uv);
#ifdef MIX
  float sum = mixweights.r + mixweights.g + mixweights.b;
  if (sum <= 0.0) return first;
  vec3 w = mixweights / sum;
  return first * w.r + tiled(diffuse_texture2, uv) * w.g + tiled(diffuse_texture3, uv) * w.b;
#else
  return first;
#endif
}

void main()
{
  vec4 a = albedo();
#ifdef ALPHATEST
  if (a.a < 0.5) discard;
#endif
#ifdef GLOWING
  float glow = clamp(glow_level, 0.0, 1.0);
#else
  float glow = 0.0;
#endif
#ifdef UNLIT
  vec3 c = a.rgb;
#else
  // The light and shadow targets are the composite's size: the texel under this pixel.
  ivec2 screen = ivec2(gl_FragCoord.xy);
  vec3 c = a.rgb * (texelFetch(light_texture, screen, 0).rgb + vec3(glow));
#ifdef SKIN
  float facing = max(dot(normalize(worldnormal), normalize(cam_pos_world - worldpos)), 0.0);
  c += vec3(pow(1.0 - facing, 3.0) * fresnel_opacity * 0.35);
#endif
  c = mix(c, shadow_color, texelFetch(shadow_texture, screen, 0).r);
  float d = distance(worldpos, cam_pos_world);
#ifdef GLOWING
  c = mix(c, glow_fog_color, fogamount(d, glow_fog_start, glow_fog_end));
#else
  c = mix(c, fog_color, fogamount(d, fog_start, fog_end));
#endif
#endif
  color = vec4(c, glow);
}
