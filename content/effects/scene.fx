# The level objects' techniques: one for the G-buffer pass and one for the
# composite pass of each kind of object (plain, alpha-tested, mixed, flag,
# field, liquid, cascade), the glowing ones marking the stencil with 2.

sampler diffuse_texture2 MINFILTER=LINEAR MAGFILTER=LINEAR MIPFILTER=LINEAR ADDRESSU=WRAP ADDRESSV=WRAP
sampler diffuse_texture3 MINFILTER=LINEAR MAGFILTER=LINEAR MIPFILTER=LINEAR ADDRESSU=WRAP ADDRESSV=WRAP
sampler light_texture MINFILTER=POINT MAGFILTER=POINT MIPFILTER=NONE ADDRESSU=CLAMP ADDRESSV=CLAMP
sampler shadow_texture MINFILTER=POINT MAGFILTER=POINT MIPFILTER=NONE ADDRESSU=CLAMP ADDRESSV=CLAMP

# Normal and depth of any object that nothing below describes.
technique GBufferTech
  pass P0
    vertex scene.vert
    fragment gbuffer.frag
    state ZENABLE TRUE
    state ZWRITEENABLE TRUE
    state ZFUNC LESSEQUAL
    state ALPHABLENDENABLE FALSE
    state STENCILENABLE FALSE
    state CULLMODE CW

# Cut-out objects (leaves, grilles), seen from both sides.
technique GBufferAlphaTestTech
  pass P0
    vertex scene.vert
    fragment gbuffer.frag
    define ALPHATEST
    state ZENABLE TRUE
    state ZWRITEENABLE TRUE
    state ZFUNC LESSEQUAL
    state ALPHABLENDENABLE FALSE
    state STENCILENABLE FALSE
    state CULLMODE NONE

# Objects of three blended textures: their surface is a plain one.
technique GBufferMixTech
  pass P0
    vertex scene.vert
    fragment gbuffer.frag
    state ZENABLE TRUE
    state ZWRITEENABLE TRUE
    state ZFUNC LESSEQUAL
    state ALPHABLENDENABLE FALSE
    state STENCILENABLE FALSE
    state CULLMODE CW

# Flags, waving.
technique GBufferFlagTech
  pass P0
    vertex scene.vert
    fragment gbuffer.frag
    define FLAG
    state ZENABLE TRUE
    state ZWRITEENABLE TRUE
    state ZFUNC LESSEQUAL
    state ALPHABLENDENABLE FALSE
    state STENCILENABLE FALSE
    state CULLMODE NONE

# Force fields and skies: their surface is a plain one.
technique GBufferFieldTech
  pass P0
    vertex scene.vert
    fragment gbuffer.frag
    state ZENABLE TRUE
    state ZWRITEENABLE TRUE
    state ZFUNC LESSEQUAL
    state ALPHABLENDENABLE FALSE
    state STENCILENABLE FALSE
    state CULLMODE CW

# Liquid surfaces, swelling.
technique GBufferLiquidTech
  pass P0
    vertex scene.vert
    fragment gbuffer.frag
    define LIQUID
    state ZENABLE TRUE
    state ZWRITEENABLE TRUE
    state ZFUNC LESSEQUAL
    state ALPHABLENDENABLE FALSE
    state STENCILENABLE FALSE
    state CULLMODE CW

# Falling water: its surface is a plain one.
technique GBufferCascadeTech
  pass P0
    vertex scene.vert
    fragment gbuffer.frag
    state ZENABLE TRUE
    state ZWRITEENABLE TRUE
    state ZFUNC LESSEQUAL
    state ALPHABLENDENABLE FALSE
    state STENCILENABLE FALSE
    state CULLMODE CW

# A plain object, lit.
technique CompositeTech
  pass P0
    vertex scene.vert
    fragment composite.frag
    state ZENABLE TRUE
    state ZWRITEENABLE FALSE
    state ZFUNC LESSEQUAL
    state ALPHABLENDENABLE FALSE
    state STENCILENABLE FALSE
    state CULLMODE CW

# A glowing object, lit and self-lit by its glow, stencil marked.
technique CompositeStencilTech
  pass P0
    vertex scene.vert
    fragment composite.frag
    define GLOWING
    state ZENABLE TRUE
    state ZWRITEENABLE FALSE
    state ZFUNC LESSEQUAL
    state ALPHABLENDENABLE FALSE
    state STENCILENABLE TRUE
    state STENCILFUNC ALWAYS
    state STENCILPASS REPLACE
    state STENCILREF 2
    state CULLMODE CW

# A cut-out object, lit.
technique CompositeAlphaTestTech
  pass P0
    vertex scene.vert
    fragment composite.frag
    define ALPHATEST
    state ZENABLE TRUE
    state ZWRITEENABLE FALSE
    state ZFUNC LESSEQUAL
    state ALPHABLENDENABLE FALSE
    state STENCILENABLE FALSE
    state CULLMODE NONE

# A glowing cut-out object, stencil marked.
technique CompositeStencilAlphaTestTech
  pass P0
    vertex scene.vert
    fragment composite.frag
    define ALPHATEST
    define GLOWING
    state ZENABLE TRUE
    state ZWRITEENABLE FALSE
    state ZFUNC LESSEQUAL
    state ALPHABLENDENABLE FALSE
    state STENCILENABLE TRUE
    state STENCILFUNC ALWAYS
    state STENCILPASS REPLACE
    state STENCILREF 2
    state CULLMODE NONE

# Three textures blended by the vertex colour, lit.
technique CompositeMixTech
  pass P0
    vertex scene.vert
    fragment composite.frag
    define MIX
    state ZENABLE TRUE
    state ZWRITEENABLE FALSE
    state ZFUNC LESSEQUAL
    state ALPHABLENDENABLE FALSE
    state STENCILENABLE FALSE
    state CULLMODE CW

# Three blended textures, glowing, stencil marked.
technique CompositeStencilMixTech
  pass P0
    vertex scene.vert
    fragment composite.frag
    define MIX
    define GLOWING
    state ZENABLE TRUE
    state ZWRITEENABLE FALSE
    state ZFUNC LESSEQUAL
    state ALPHABLENDENABLE FALSE
    state STENCILENABLE TRUE
    state STENCILFUNC ALWAYS
    state STENCILPASS REPLACE
    state STENCILREF 2
    state CULLMODE CW

# A waving flag, lit.
technique CompositeFlagTech
  pass P0
    vertex scene.vert
    fragment composite.frag
    define FLAG
    state ZENABLE TRUE
    state ZWRITEENABLE FALSE
    state ZFUNC LESSEQUAL
    state ALPHABLENDENABLE FALSE
    state STENCILENABLE FALSE
    state CULLMODE NONE

# A glowing waving flag, stencil marked.
technique CompositeStencilFlagTech
  pass P0
    vertex scene.vert
    fragment composite.frag
    define FLAG
    define GLOWING
    state ZENABLE TRUE
    state ZWRITEENABLE FALSE
    state ZFUNC LESSEQUAL
    state ALPHABLENDENABLE FALSE
    state STENCILENABLE TRUE
    state STENCILFUNC ALWAYS
    state STENCILPASS REPLACE
    state STENCILREF 2
    state CULLMODE NONE

# A force field or sky: its scrolling texture as it is, glowing.
technique CompositeFieldTech
  pass P0
    vertex scene.vert
    fragment composite.frag
    define FIELD
    define GLOWING
    define UNLIT
    state ZENABLE TRUE
    state ZWRITEENABLE FALSE
    state ZFUNC LESSEQUAL
    state ALPHABLENDENABLE FALSE
    state STENCILENABLE FALSE
    state CULLMODE CW

# A glowing liquid surface, drifting.
technique CompositeLiquidTech
  pass P0
    vertex scene.vert
    fragment composite.frag
    define LIQUID
    define GLOWING
    state ZENABLE TRUE
    state ZWRITEENABLE FALSE
    state ZFUNC LESSEQUAL
    state ALPHABLENDENABLE FALSE
    state STENCILENABLE FALSE
    state CULLMODE CW

# Glowing falling water.
technique CompositeCascadeTech
  pass P0
    vertex scene.vert
    fragment composite.frag
    define CASCADE
    define GLOWING
    state ZENABLE TRUE
    state ZWRITEENABLE FALSE
    state ZFUNC LESSEQUAL
    state ALPHABLENDENABLE FALSE
    state STENCILENABLE FALSE
    state CULLMODE CW
