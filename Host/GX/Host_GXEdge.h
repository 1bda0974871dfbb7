#pragma once
// One edge of a triangle as the rasteriser tests pixel centres against it (ours). Positions are
// 1/16-pixel integers, so the edge function is an exact 64-bit integer: its value at the centre of
// pixel (x, y) is m_iA x + m_iB0 + 16 m_iDx y, and a centre is inside the edge where it is not
// negative. The fill rule's bias is folded into m_iB0: a centre exactly on the edge counts as inside
// only for a top edge (horizontal, the inside below it) or a left edge (the inside to its right).
#include "Host/GX/Host_GXVertex.h"

struct Host_GXEdge
{
	s64 m_iA;  // change of the edge function per pixel to the right
	s64 m_iDx; // its change per pixel down is 16 * m_iDx
	s64 m_iB0; // its value at the centre of pixel (0, 0), minus the fill-rule bias

	// Edge a -> b; the inside (for a clockwise triangle on the y-down screen) is where it is positive.
	static Host_GXEdge Make(const Host_GXVertex& rxA, const Host_GXVertex& rxB)
	{
		const s64 iDx = s64(rxB.m_iX) - rxA.m_iX, iDy = s64(rxB.m_iY) - rxA.m_iY;
		const bool bTopLeft = (iDy == 0 && iDx > 0) || iDy < 0;
		return Host_GXEdge{-16 * iDy, iDx, iDx * (8 - s64(rxA.m_iY)) + iDy * (s64(rxA.m_iX) - 8) - (bTopLeft ? 0 : 1)};
	}

	bool Inside(s64 x, s64 y) const { return m_iA * x + m_iB0 + 16 * m_iDx * y >= 0; }
};
