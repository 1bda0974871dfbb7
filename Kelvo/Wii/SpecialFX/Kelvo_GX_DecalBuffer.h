#pragma once
// One batch of decal geometry on the console, drawn as one triangle strip of m_uNumberOfStripTris + 2
// vertices (world position, texture coordinates) with its template's texture; the buffers form a
// chain from g_pxFirstDecalBuffer, which owns them.
#include "Kelvo/Independent/SpecialFX/Kelvo_DecalBuffer.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Decal_Template.h"

struct Kelvo_GX_DecalVertex
{
	f32 X, Y, Z;
	f32 U, V;
};

class Kelvo_GX_DecalBuffer : public Kelvo_DecalBuffer
{
public:
	static constexpr u32 kuMaxVertices = 1024;

	Kelvo_GX_DecalVertex m_axVertices[kuMaxVertices] = {};
	u32 m_uMaxNumberOfIndices = kuMaxVertices;
	u32 m_uVertexStripIndex = 0;
	u32 m_uNumberOfStripTris = 0;
	u32 m_uCurrentIndex = 0;
	u32 m_uMaxIndex = kuMaxVertices;
	Kelvo_Decal_Template* m_pxDecalTemplate = nullptr;
	Kelvo_GX_DecalBuffer* m_pxNextDecalBuffer = nullptr;
};

extern Kelvo_GX_DecalBuffer* g_pxFirstDecalBuffer;
