# Techniques of the slide shows: the slide with its fade from and to black,
# and the captions blended over it. The diffuse_texture sampler is screen.fx's.

technique IntroTech
  pass P0
    vertex screenquad.vert
    fragment intro.frag
    state ZENABLE FALSE
    state ALPHABLENDENABLE TRUE
    state SRCBLEND SRCALPHA
    state DESTBLEND INVSRCALPHA
