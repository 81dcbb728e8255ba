# The deferred lights as first written: each point light drawn over the whole
# of its volume, without a depth test. The reference of the cheap shaders test.

sampler gbuffer_texture MINFILTER=POINT MAGFILTER=POINT MIPFILTER=NONE ADDRESSU=CLAMP ADDRESSV=CLAMP
sampler zmap_texture MINFILTER=POINT MAGFILTER=POINT MIPFILTER=NONE ADDRESSU=CLAMP ADDRESSV=CLAMP

# Each light adds itself where its volume covers the screen; the inside of the
# volume is drawn, so that the eye may stand in it.
technique DorvoTech
  pass P0
    vertex lightvolume.vert
    fragment pointlight.frag
    state ZENABLE FALSE
    state ZWRITEENABLE FALSE
    state CULLMODE CCW
    state ALPHABLENDENABLE TRUE
    state SRCBLEND ONE
    state DESTBLEND ONE
    state STENCILENABLE FALSE

technique DirectionalLightsTech
  pass P0
    vertex clipquad.vert
    fragment directional.frag
    state ZENABLE FALSE
    state ZWRITEENABLE FALSE
    state CULLMODE NONE
    state ALPHABLENDENABLE FALSE
    state STENCILENABLE FALSE
