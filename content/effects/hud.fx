# The HUD's images and bars, blended over the picture.

technique HUDTech
  pass P0
    vertex screenquad.vert
    fragment hud.frag
    state ZENABLE FALSE
    state ZWRITEENABLE FALSE
    state CULLMODE NONE
    state ALPHABLENDENABLE TRUE
    state SRCBLEND SRCALPHA
    state DESTBLEND INVSRCALPHA
    state STENCILENABLE FALSE

technique HUDBarTech
  pass P0
    vertex screenquad.vert
    fragment hud.frag
    define BAR
    state ZENABLE FALSE
    state ZWRITEENABLE FALSE
    state CULLMODE NONE
    state ALPHABLENDENABLE TRUE
    state SRCBLEND SRCALPHA
    state DESTBLEND INVSRCALPHA
    state STENCILENABLE FALSE
