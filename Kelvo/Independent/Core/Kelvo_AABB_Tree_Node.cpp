/*
 * Reads tree nodes from a chunk and decodes their two child boxes. The bytes are relative to the
 * parent's decoded box, so a walk must start from the root box and pass each result down.
 */
#include "Kelvo/Independent/Core/Kelvo_AABB_Tree_Node.h"

#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"

namespace
{
// One axis: the moved minimum and maximum go to the child their bit names; the other child keeps
// the parent's bound. 0.0078125 is 1/128, so a byte moves the bound by a 128th of the extent.
void DecodeAxis(f32 fMin, f32 fMax, u8 ucMin, u8 ucMax, bool bMinToLeft, bool bMaxToLeft, f32* pfLeft, f32* pfRight)
{
	// For a parent from 0 to 64 the step is 0.5: a minimum byte of 32 gives 16, and a maximum byte
	// of 16 gives 56.
	const f32 fStep = (fMax - fMin) * 0.0078125f;
	const f32 fMovedMin = fMin + static_cast<f32>(ucMin) * fStep;
	const f32 fMovedMax = fMax - static_cast<f32>(ucMax) * fStep;
	pfLeft[0] = bMinToLeft ? fMovedMin : fMin;
	pfRight[0] = bMinToLeft ? fMin : fMovedMin;
	pfLeft[1] = bMaxToLeft ? fMovedMax : fMax;
	pfRight[1] = bMaxToLeft ? fMax : fMovedMax;
}
} // namespace

void Kelvo_AABB_Tree_Node::DecodeChildBoxes(const Kelvo_Bounding_Box& P, Kelvo_Bounding_Box& xLeft,
											Kelvo_Bounding_Box& xRight) const
{
	// Each axis owns two neighbouring elements, minimum then maximum, so X starts at 0, Y at 2 and
	// Z at 4.
	DecodeAxis(P.MinX, P.MaxX, uChildMinX, uChildMaxX, m_ucFlags & kucMinXBelongsToLeft,
			   m_ucFlags & kucMaxXBelongsToLeft, &xLeft.m_fElement[0], &xRight.m_fElement[0]);
	DecodeAxis(P.MinY, P.MaxY, uChildMinY, uChildMaxY, m_ucFlags & kucMinYBelongsToLeft,
			   m_ucFlags & kucMaxYBelongsToLeft, &xLeft.m_fElement[2], &xRight.m_fElement[2]);
	DecodeAxis(P.MinZ, P.MaxZ, uChildMinZ, uChildMaxZ, m_ucFlags & kucMinZBelongsToLeft,
			   m_ucFlags & kucMaxZBelongsToLeft, &xLeft.m_fElement[4], &xRight.m_fElement[4]);
}

bool Kelvo_AABB_Tree_Node::ReadFromChunkStream(Kelvo_BE_Cursor& xCursor, size_t uStreamCount)
{
	uChildMinX = xCursor.ReadU8();
	uChildMinY = xCursor.ReadU8();
	uChildMinZ = xCursor.ReadU8();
	uChildMaxX = xCursor.ReadU8();
	uChildMaxY = xCursor.ReadU8();
	uChildMaxZ = xCursor.ReadU8();
	LeftIndex = xCursor.ReadU16();
	RightIndex = xCursor.ReadU16();
	m_ucFlags = xCursor.ReadU8();
	m_ucPadding = 0;
	// The 11 bytes read are followed by a padding byte only when the running count is odd: a
	// record starting at 0 ends at 11 and skips to 12, while one starting at 1 ends at 12 and
	// skips nothing.
	if (((uStreamCount + xCursor.Offset()) & 1) != 0)
		xCursor.Skip(1);
	return xCursor.Ok();
}
