# The particle systems in the composite passes: plain ones over the particle
# composite, glowing ones over the composite with the glow stencil mark (2).

technique CompositeParticlesTech
  pass P0
    vertex particle.vert
    fragment particle.frag
    state ZENABLE TRUE
    state ZWRITEENABLE FALSE
    state ZFUNC LESSEQUAL
    state CULLMODE NONE
    state ALPHABLENDENABLE TRUE
    state SRCBLEND SRCALPHA
    state DESTBLEND INVSRCALPHA
    state SEPARATEALPHABLENDENABLE TRUE
    state SRCBLENDALPHA ONE
    state DESTBLENDALPHA INVSRCALPHA
    state STENCILENABLE FALSE

technique CompositeParticlesStencilTech
  pass P0
    vertex particle.vert
    fragment particle.frag
    define GLOWING
    state ZENABLE TRUE
    state ZWRITEENABLE FALSE
    state ZFUNC LESSEQUAL
    state CULLMODE NONE
    state ALPHABLENDENABLE TRUE
    state SRCBLEND SRCALPHA
    state DESTBLEND INVSRCALPHA
    state SEPARATEALPHABLENDENABLE TRUE
    state SRCBLENDALPHA ONE
    state DESTBLENDALPHA INVSRCALPHA
    state STENCILENABLE TRUE
    state STENCILFUNC ALWAYS
    state STENCILPASS REPLACE
    state STENCILREF 2
