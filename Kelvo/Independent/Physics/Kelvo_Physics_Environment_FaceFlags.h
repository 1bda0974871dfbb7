#pragma once
// The convexity of a face's edges and corners, one byte, bits from the top: edges c0-c1, c1-c2,
// c2-c3 (c2-c0 on a triangle) and c3-c0, then corners c0 to c3. Convex edges and corners are what a
// body can catch on; the environment cache gathers them beside the faces.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Physics_Environment_FaceFlags
{
public:
	static constexpr u8 kucEdge0IsConvex = 0x80;
	static constexpr u8 kucEdge1IsConvex = 0x40;
	static constexpr u8 kucEdge2IsConvex = 0x20;
	static constexpr u8 kucEdge3IsConvex = 0x10;
	static constexpr u8 kucVertex0IsConvex = 0x08;
	static constexpr u8 kucVertex1IsConvex = 0x04;
	static constexpr u8 kucVertex2IsConvex = 0x02;
	static constexpr u8 kucVertex3IsConvex = 0x01;

	u8 m_ucFlags;
};
