// The pair of effect techniques that draws a level object, chosen from its
// alpha-test, glow, mix and flag settings and its glow kind: one for the
// G-buffer pass, one for the composite pass.
#pragma once

class CEntidad3D;

struct TTechniquePair {
  const char* gbuffer;
  const char* composite;
};

// A static object of the scene.
TTechniquePair statictechniques(const CEntidad3D& object);
// A controllable object: glow kind field draws as a plain glowing object, and
// an object with nothing special draws with the stencil composite.
TTechniquePair controllabletechniques(const CEntidad3D& object);
