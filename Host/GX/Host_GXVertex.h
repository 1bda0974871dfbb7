#pragma once
// One vertex on its way through the software graphics processor (ours): the attributes the loader
// read from the command stream, then the transform's clip-space position and colour-channel outputs,
// then the viewport's screen position. The generated texture coordinates (s, t, q) take the place of
// the texture attributes they are made from and ride along through clipping and rasterisation for
// the texturing stages. Draws stream tens of thousands of vertices through each stage, so the record
// is kept small.
#include "Host/GX/Host_GXState.h"

constexpr u32 HOST_GX_MAX_VERTICES = 65535; // a draw command's 16-bit vertex count
constexpr u8 HOST_GX_TEXMTX_GEN = 0xFF;		// the vertex names no texture matrix: the generator's applies

struct Host_GXVertex
{
	f32 m_afPos[3];
	f32 m_afNrm[9]; // normal, binormal, tangent
	union
	{
		f32 m_aafTex[HOST_GX_NUM_TEXCOORDS][2];	  // texture attributes, until the generators run
		f32 m_aafCoord[HOST_GX_NUM_TEXCOORDS][3]; // generated texture coordinates s, t, q
	};
	u8 m_aaucColour[HOST_GX_NUM_COLOUR_CHANNELS][4]; // vertex colours, RGBA
	u8 m_ucPosMtx;									 // matrix-memory row of the position matrix
	u8 m_aucTexMtx[HOST_GX_NUM_TEXCOORDS];			 // per-vertex texture matrices; HOST_GX_TEXMTX_GEN: none

	f32 m_afClip[4];
	f32 m_afView[3]; // position in view space
	u8 m_aaucChan[HOST_GX_NUM_COLOUR_CHANNELS][4]; // colour-channel outputs, RGBA
	u32 m_uOutcode;								   // clip planes the vertex lies outside of

	s32 m_iX, m_iY; // screen position in 1/16 pixel
	f64 m_dZ;		// depth in units of the 24-bit depth buffer (not yet clamped)
};
