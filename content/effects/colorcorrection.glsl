// The look of the whole picture: a tint of the shadows, middle tones and
// highlights, the saturation, and the screen's luminosity fade (-1 black,
// 0 as it is, 1 white): levels start at -1 and their scripts fade them to 0.
uniform vec3 color_correction_low;
uniform vec3 color_correction_mid;
uniform vec3 color_correction_high;
uniform float color_correction_saturation;
uniform float color_correction_luminosity;

vec3 colorcorrect(vec3 c)
{
  float grey = dot(c, vec3(0.299, 0.587, 0.114));
  c = mix(vec3(grey), c, color_correction_saturation);
  float low = (1.0 - grey) * (1.0 - grey);
  float high = grey * grey;
  float mid = 1.0 - low - high;
  c = clamp(c + color_correction_low * low + color_correction_mid * mid + color_correction_high * high, 0.0, 1.0);
  float l = clamp(color_correction_luminosity, -1.0, 1.0);
  return l < 0.0 ? c * (1.0 + l) : mix(c, vec3(1.0), l);
}
