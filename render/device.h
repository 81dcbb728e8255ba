// The one graphics device of the program and the look of the whole picture
// (its luminosity fade and colour correction), with the small drawing helpers
// that every drawing part uses. Screen quads are given in screen units, 0 to 1
// from the top left, and take off half a pixel of the window's size.
#pragma once

#include <string>

#include "platform/d3dx.h"
#include "render/approach.h"
#include "render/random.h"

// Creates the Direct3D object and the device on the window with the fixed
// states; false, with the reason in the debug output, when either cannot be made.
bool createdevice(HWND window);
// Releases the device, then the Direct3D object. Objects released later do nothing.
void releasedevice();
// Null until createdevice succeeds and after releasedevice.
LPDIRECT3DDEVICE9 getdevice();
LPDIRECT3D9 getdirect3d();
// For tests: puts another device (a recording one) in the program's place and
// returns the one it replaced; neither reference changes hands.
LPDIRECT3DDEVICE9 testing_replacedevice(LPDIRECT3DDEVICE9 device);

// The fade of the whole picture: the current value eases toward the target in
// every colour-corrected draw.
extern float screenluminositytarget;
extern float screenluminosity;
// Colour correction of every colour-corrected draw.
extern D3DXVECTOR3 colorcorrectionlow;
extern D3DXVECTOR3 colorcorrectionmid;
extern D3DXVECTOR3 colorcorrectionhigh;
extern float colorcorrectionsaturation;

// One coloured line in world space, through the current transforms.
void drawline(const D3DXVECTOR3& from, const D3DXVECTOR3& to, D3DCOLOR fromColor, D3DCOLOR toColor);
// The device's view and projection from a camera's; the world transform identity.
void setcameratransforms(const D3DXMATRIX& view, const D3DXMATRIX& projection);
// A textured rectangle through the fixed-function pipeline; with the blend
// flag alpha-blended, and blending off afterwards. A null texture leaves
// stage 0 as it is.
void drawscreenquad(LPDIRECT3DTEXTURE9 texture, bool blend, float x0, float y0, float x1, float y1);
void drawscreenquadfull(LPDIRECT3DTEXTURE9 texture, bool blend);
// The whole target in clip space, for effect passes whose vertex program
// passes positions through; the caller has begun the pass.
void drawclipquad();
void settargetluminosity(float target);
// One step of the fade: every colour-corrected draw makes one.
void easeluminosity(float frametime);
// A rectangle through the named technique of the state manager's effect with
// the colour correction and the luminosity, which this call eases first.
void drawcolorcorrectedquad(LPDIRECT3DTEXTURE9 texture, float x0, float y0, float x1, float y1,
                            const std::string& technique);
void drawcolorcorrectedfull(LPDIRECT3DTEXTURE9 texture, const std::string& technique);
