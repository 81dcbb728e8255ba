# The deferred lights: the point lights over their volumes into the light
# target, and the shadow of the light camera into the shadow target.

sampler gbuffer_texture MINFILTER=POINT MAGFILTER=POINT MIPFILTER=NONE ADDRESSU=CLAMP ADDRESSV=CLAMP
sampler zmap_texture MINFILTER=POINT MAGFILTER=POINT MIPFILTER=NONE ADDRESSU=CLAMP ADDRESSV=CLAMP

# Each light adds itself where its volume covers the screen; the inside of the
# volume is drawn, so that the eye may stand in it, and only where the scene
# (the G-buffer's depth, which the light target shares) lies in front of it:
# beyond the volume the light adds nothing. The renderer draws the outside of
# a volume that lies wholly beyond the near plane instead, only where the
# scene lies behind it.
technique DorvoTech
  pass P0
    vertex lightvolume.vert
    fragment pointlight.frag
    state ZENABLE TRUE
    state ZFUNC GREATEREQUAL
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
