/*
 * Stores lines in an array that is allocated once, at construction, and owned by the set. A
 * bounding box is broken into edges that go through AddLine one by one, so the capacity check sits
 * in one place.
 */
#include "Kelvo/Independent/Debugging/Kelvo_DebugLineRender_LineSet.h"

#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"

namespace
{
// The box's edges as pairs of corner numbers; corner bit 0 takes MaxX, bit 1 MaxY, bit 2 MaxZ.
const u32 kauEdges[12][2] = {{0, 2}, {2, 3}, {3, 1}, {1, 0}, {0, 4}, {2, 6},
							 {3, 7}, {1, 5}, {4, 6}, {6, 7}, {7, 5}, {5, 4}};
} // namespace

Kelvo_DebugLineRender_LineSet::Kelvo_DebugLineRender_LineSet(u32 uMaxLines)
	: m_uMaxLines(uMaxLines), m_pxSingleLines(new Kelvo_DebugLineRender_SingleLine[uMaxLines])
{
}

Kelvo_DebugLineRender_LineSet::~Kelvo_DebugLineRender_LineSet() { delete[] m_pxSingleLines; }

bool Kelvo_DebugLineRender_LineSet::AddLine(const Kelvo_Vector_3& xStart, const Kelvo_Vector_3& xEnd, u32 uARGB)
{
	if (m_uNumLines >= m_uMaxLines)
		return false;
	m_pxSingleLines[m_uNumLines++] = Kelvo_DebugLineRender_SingleLine{xStart, xEnd, uARGB};
	return true;
}

u32 Kelvo_DebugLineRender_LineSet::AddBoundingBox(const Kelvo_Bounding_Box& xBox, const Kelvo_Vector_3& xPosition,
												  const Kelvo_Matrix_3x3& xOrientation, u32 uARGB)
{
	Kelvo_Vector_3 axCorner[8];
	for (u32 i = 0; i < 8; ++i)
	{
		// Corner 5 is binary 101, so it takes MaxX, MinY and MaxZ.
		const Kelvo_Vector_3 c((i & 1) ? xBox.MaxX : xBox.MinX, (i & 2) ? xBox.MaxY : xBox.MinY,
							   (i & 4) ? xBox.MaxZ : xBox.MinZ);
		// Rotating before translating turns the box about its own local origin.
		axCorner[i] = c * xOrientation + xPosition;
	}
	u32 uStored = 0;
	// A box can be stored in part: with 5 places left, the first 5 edges go in and 5 is returned.
	for (const u32* puEdge : kauEdges)
		if (AddLine(axCorner[puEdge[0]], axCorner[puEdge[1]], uARGB))
			++uStored;
	return uStored;
}
