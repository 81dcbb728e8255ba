# Techniques of full-screen images and screen rectangles: the colour-corrected
# quads of the device helpers.

sampler diffuse_texture MINFILTER=LINEAR MAGFILTER=LINEAR MIPFILTER=LINEAR ADDRESSU=CLAMP ADDRESSV=CLAMP

# The picture as it is, with only the look of the whole screen (the level menu's background).
technique NothingTech
  pass P0
    vertex screenquad.vert
    fragment nothing.frag
    state ZENABLE FALSE
    state ALPHABLENDENABLE FALSE
