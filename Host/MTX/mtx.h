#pragma once
// Matrices and vectors: plain single-precision versions of the console's matrix library, as far as
// the renderer calls it. A Mtx is 3 rows of 4 (rotation and scale in the first three columns, the
// translation in the fourth) and acts on column vectors; a Mtx44 is a projection. Output arguments
// may be the same matrix as an input.
//
// Projections follow the graphics processor's depth convention (Host/GX/GXTransform.h): a point on
// the near plane gets clip z = -w, one on the far plane clip z = 0.
#include "Host/OS/Host_Types.h"

typedef f32 Mtx[3][4];
typedef f32 Mtx44[4][4];

struct Vec
{
	f32 x, y, z;
};

void MTXIdentity(Mtx m);
void MTXCopy(const Mtx src, Mtx dst);
// ab = a * b (b applied first).
void MTXConcat(const Mtx a, const Mtx b, Mtx ab);
// The 3x3 part transposed; the translation becomes zero.
void MTXTranspose(const Mtx src, Mtx xpose);
// The inverse of an affine matrix; 0 (and inv unchanged) when the 3x3 part is singular, else 1.
u32 MTXInverse(const Mtx src, Mtx inv);
void MTXTrans(Mtx m, f32 fX, f32 fY, f32 fZ);
void MTXScale(Mtx m, f32 fX, f32 fY, f32 fZ);
// A view matrix: the eye at camPos looking at target, camUp giving the up direction; the eye looks
// along its -z.
void MTXLookAt(Mtx m, const Vec* pxCamPos, const Vec* pxCamUp, const Vec* pxTarget);
// The whole matrix and only its 3x3 part (directions), each on a point or direction.
void MTXMultVec(const Mtx m, const Vec* pxSrc, Vec* pxDst);
void MTXMultVecSR(const Mtx m, const Vec* pxSrc, Vec* pxDst);

// A perspective projection of fFovY degrees of vertical view, fAspect width over height, near and
// far distances fN and fF.
void MTXPerspective(Mtx44 m, f32 fFovY, f32 fAspect, f32 fN, f32 fF);
// An orthographic projection of the box with top fT, bottom fB, left fL, right fR, near fN and far fF.
void MTXOrtho(Mtx44 m, f32 fT, f32 fB, f32 fL, f32 fR, f32 fN, f32 fF);

f32 VECMag(const Vec* pxSrc);
// Unit length; a zero vector stays zero.
void VECNormalize(const Vec* pxSrc, Vec* pxDst);
