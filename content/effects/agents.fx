# The animated characters' techniques: the G-buffer, the composite with the
# stencil mark of the characters (1), their outline around that mark, and the
# shadow z-map of the heroine.

technique GBufferSkinTech
  pass P0
    vertex skin.vert
    fragment gbuffer.frag
    state ZENABLE TRUE
    state ZWRITEENABLE TRUE
    state ZFUNC LESSEQUAL
    state ALPHABLENDENABLE FALSE
    state CULLMODE CW
    state STENCILENABLE TRUE
    state STENCILFUNC ALWAYS
    state STENCILPASS REPLACE
    state STENCILREF 1

technique CompositeSkinStencilTech
  pass P0
    vertex skin.vert
    fragment composite.frag
    define SKIN
    state ZENABLE TRUE
    state ZWRITEENABLE FALSE
    state ZFUNC LESSEQUAL
    state ALPHABLENDENABLE FALSE
    state CULLMODE CW
    state STENCILENABLE TRUE
    state STENCILFUNC ALWAYS
    state STENCILPASS REPLACE
    state STENCILREF 1

# The pushed-out skin seen from inside, only where no character is.
technique CompositeSkinBorderTech
  pass P0
    vertex skin.vert
    fragment border.frag
    define BORDER
    state ZENABLE TRUE
    state ZWRITEENABLE FALSE
    state ZFUNC LESSEQUAL
    state ALPHABLENDENABLE FALSE
    state CULLMODE CCW
    state STENCILENABLE TRUE
    state STENCILFUNC NOTEQUAL
    state STENCILREF 1
    state STENCILPASS KEEP

technique ZMapModelsTech
  pass P0
    vertex skin.vert
    fragment zmap.frag
    state ZENABLE TRUE
    state ZWRITEENABLE TRUE
    state ZFUNC LESSEQUAL
    state ALPHABLENDENABLE FALSE
    state STENCILENABLE FALSE
    state CULLMODE CW
