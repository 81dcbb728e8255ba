# The post-processing chain of a level's frame, each stage one full-screen
# quad: the bright pass and the alpha pass, the blurs of one layer and of two
# layers at once, the final sum, and the anti-aliasing into the back buffer.

sampler blur_layer1 MINFILTER=LINEAR MAGFILTER=LINEAR MIPFILTER=NONE ADDRESSU=CLAMP ADDRESSV=CLAMP
sampler blur_layer2 MINFILTER=LINEAR MAGFILTER=LINEAR MIPFILTER=NONE ADDRESSU=CLAMP ADDRESSV=CLAMP
sampler blur_layer3 MINFILTER=LINEAR MAGFILTER=LINEAR MIPFILTER=NONE ADDRESSU=CLAMP ADDRESSV=CLAMP
sampler blur_layer4 MINFILTER=LINEAR MAGFILTER=LINEAR MIPFILTER=NONE ADDRESSU=CLAMP ADDRESSV=CLAMP
sampler blur_layer5 MINFILTER=LINEAR MAGFILTER=LINEAR MIPFILTER=NONE ADDRESSU=CLAMP ADDRESSV=CLAMP
sampler blur_layer6 MINFILTER=LINEAR MAGFILTER=LINEAR MIPFILTER=NONE ADDRESSU=CLAMP ADDRESSV=CLAMP

# What rises above the bloom threshold.
technique BrightPassTech
  pass P0
    vertex screenquad.vert
    fragment brightpass.frag
    state ZENABLE FALSE
    state ZWRITEENABLE FALSE
    state CULLMODE NONE
    state ALPHABLENDENABLE FALSE
    state STENCILENABLE FALSE

# What glows, by the composite's alpha.
technique AlphaPassTech
  pass P0
    vertex screenquad.vert
    fragment alphapass.frag
    state ZENABLE FALSE
    state ZWRITEENABLE FALSE
    state CULLMODE NONE
    state ALPHABLENDENABLE FALSE
    state STENCILENABLE FALSE

# One layer blurred along x.
technique HorBlurTech
  pass P0
    vertex screenquad.vert
    fragment blur.frag
    define HORIZONTAL
    state ZENABLE FALSE
    state ZWRITEENABLE FALSE
    state CULLMODE NONE
    state ALPHABLENDENABLE FALSE
    state STENCILENABLE FALSE

# One layer blurred along y.
technique VerBlurTech
  pass P0
    vertex screenquad.vert
    fragment blur.frag
    state ZENABLE FALSE
    state ZWRITEENABLE FALSE
    state CULLMODE NONE
    state ALPHABLENDENABLE FALSE
    state STENCILENABLE FALSE

# The bloom and glow layers blurred along x.
technique HorBlurTechMRT
  pass P0
    vertex screenquad.vert
    fragment blur.frag
    define HORIZONTAL
    define MRT
    state ZENABLE FALSE
    state ZWRITEENABLE FALSE
    state CULLMODE NONE
    state ALPHABLENDENABLE FALSE
    state STENCILENABLE FALSE

# The bloom and glow layers blurred along y.
technique VerBlurTechMRT
  pass P0
    vertex screenquad.vert
    fragment blur.frag
    define MRT
    state ZENABLE FALSE
    state ZWRITEENABLE FALSE
    state CULLMODE NONE
    state ALPHABLENDENABLE FALSE
    state STENCILENABLE FALSE

# The composite, the particles, the bloom and the glow summed.
technique AddBlurTexturesTech2
  pass P0
    vertex screenquad.vert
    fragment addblur.frag
    state ZENABLE FALSE
    state ZWRITEENABLE FALSE
    state CULLMODE NONE
    state ALPHABLENDENABLE FALSE
    state STENCILENABLE FALSE

# The final image anti-aliased, with the look of the whole picture.
technique FXAATech
  pass P0
    vertex screenquad.vert
    fragment fxaa.frag
    state ZENABLE FALSE
    state ZWRITEENABLE FALSE
    state CULLMODE NONE
    state ALPHABLENDENABLE FALSE
    state STENCILENABLE FALSE
