#pragma once
// One shape mesh on the graphics processor: a single triangle strip of 16-bit indices into float
// vertices (position, normal, texture coordinates; 32 bytes each, kept big-endian as the graphics
// processor reads them through its arrays), drawn with one material.
#include "Kelvo/Independent/Core/Kelvo_BE.h"

struct Kelvo_GX_Shape_Vertex
{
	Kelvo_BE<f32> m_xPosition[3];
	Kelvo_BE<f32> m_xNormal[3];
	Kelvo_BE<f32> m_fU;
	Kelvo_BE<f32> m_fV;
};
static_assert(sizeof(Kelvo_GX_Shape_Vertex) == 32, "a shape vertex is 32 bytes");

class Kelvo_GX_Shape
{
public:
	Kelvo_GX_Shape() = default;
	~Kelvo_GX_Shape();
	Kelvo_GX_Shape(const Kelvo_GX_Shape&) = delete;
	Kelvo_GX_Shape& operator=(const Kelvo_GX_Shape&) = delete;

	// The strip with the vertex colour white and alpha fAlpha (clamped to 1); the camera mask is not
	// read (the caller has made the camera current).
	void Render(unsigned int uCamVisFlags, f32 fAlpha) const;
	// The alpha byte of a draw: 255 x fAlpha truncated, at most 255.
	static u8 AlphaByte(f32 fAlpha);

	s32 m_iMaterialID = -1;
	u32 m_uNumberOfIndices = 0;
	u32 m_uNumberOfVertices = 0;
	Kelvo_GX_Shape_Vertex* m_pxVertices = nullptr;
	u16* m_pusIndices = nullptr;
};
