#pragma once
// A face of the static world: four vertex numbers relative to its sector's vertex offset, the fourth
// kusNoFourthVertex for a triangle. A quad (c0, c1, c2, c3) is the triangles (c0, c1, c2) and
// (c2, c3, c0).
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Physics_Environment_Face
{
public:
	static constexpr u16 kusNoFourthVertex = 0xFFFF;

	u16 m_usVertexID[4];

	bool IsQuad() const { return m_usVertexID[3] != kusNoFourthVertex; }
};
