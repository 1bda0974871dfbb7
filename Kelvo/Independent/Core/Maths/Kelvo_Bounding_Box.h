#pragma once
// An axis-aligned box stored MinX, MaxX, MinY, MaxY, MinZ, MaxZ (minimum and maximum interleaved per
// axis; also the array m_fElement of 6 in that order). Containment and overlap include every face.
// Reset makes the empty box (every minimum 1e30, every maximum -1e30) that Set then grows around
// points. Plain value type: the default constructor leaves the bounds unset.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Kelvo_Bounding_Box
{
public:
	union
	{
		struct
		{
			f32 MinX, MaxX, MinY, MaxY, MinZ, MaxZ;
		};
		f32 m_fElement[6];
	};

	Kelvo_Bounding_Box() = default;
	constexpr Kelvo_Bounding_Box(f32 fMinX, f32 fMaxX, f32 fMinY, f32 fMaxY, f32 fMinZ, f32 fMaxZ)
		: MinX(fMinX), MaxX(fMaxX), MinY(fMinY), MaxY(fMaxY), MinZ(fMinZ), MaxZ(fMaxZ)
	{
	}

	void Reset() { *this = Kelvo_Bounding_Box(1e30f, -1e30f, 1e30f, -1e30f, 1e30f, -1e30f); }
	void Zero() { *this = Kelvo_Bounding_Box(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f); }

	// Grows the box to include p. Each bound moves on its own, so that after Reset the first point
	// sets both the minimum and the maximum.
	void Set(const Kelvo_Vector_3& p)
	{
		SetAxis(MinX, MaxX, p.x);
		SetAxis(MinY, MaxY, p.y);
		SetAxis(MinZ, MaxZ, p.z);
	}

	void Grow(f32 d) { *this = Kelvo_Bounding_Box(MinX - d, MaxX + d, MinY - d, MaxY + d, MinZ - d, MaxZ + d); }

	bool Contains(const Kelvo_Vector_3& p) const
	{
		return MinX <= p.x && p.x <= MaxX && MinY <= p.y && p.y <= MaxY && MinZ <= p.z && p.z <= MaxZ;
	}
	// True when the boxes share at least a point: touching faces overlap.
	bool Overlaps(const Kelvo_Bounding_Box& b) const
	{
		return b.MinX <= MaxX && MinX <= b.MaxX && b.MinY <= MaxY && MinY <= b.MaxY && b.MinZ <= MaxZ &&
			   MinZ <= b.MaxZ;
	}
	// True when b lies wholly inside this box, faces included.
	bool Encloses(const Kelvo_Bounding_Box& b) const
	{
		return MinX <= b.MinX && b.MaxX <= MaxX && MinY <= b.MinY && b.MaxY <= MaxY && MinZ <= b.MinZ &&
			   b.MaxZ <= MaxZ;
	}

	Kelvo_Vector_3 GetCentre() const
	{
		return Kelvo_Vector_3((MinX + MaxX) * 0.5f, (MinY + MaxY) * 0.5f, (MinZ + MaxZ) * 0.5f);
	}
	Kelvo_Vector_3 GetSize() const { return Kelvo_Vector_3(MaxX - MinX, MaxY - MinY, MaxZ - MinZ); }

	// Half the length of the diagonal.
	f32 CalculateRadius() const { return GetSize().Magnitude() * 0.5f; }

	// The shortest vector that moves p into the box; zero inside.
	void CalcMinVectorIntoBox(const Kelvo_Vector_3& p, Kelvo_Vector_3& xOut) const
	{
		xOut.Set(Gap(MinX, MaxX, p.x), Gap(MinY, MaxY, p.y), Gap(MinZ, MaxZ, p.z));
	}
	// Squared distance from p to the box; 0 inside.
	f32 GetSqdMinDistFromPoint(const Kelvo_Vector_3& p) const
	{
		Kelvo_Vector_3 xInto;
		CalcMinVectorIntoBox(p, xInto);
		return xInto.MagnitudeSquared();
	}
	// Squared distance between the two boxes; 0 when they overlap or touch.
	f32 GetSqdMinDistFromBB(const Kelvo_Bounding_Box& b) const
	{
		Kelvo_Vector_3 xGap(Gap(MinX, MaxX, b.MinX, b.MaxX), Gap(MinY, MaxY, b.MinY, b.MaxY),
							Gap(MinZ, MaxZ, b.MinZ, b.MaxZ));
		return xGap.MagnitudeSquared();
	}

	// Makes this the axis-aligned box that encloses xBox turned by M about the origin: centred on M
	// times xBox's centre, or on xBox's own centre when bKeepCentre is set. xBox may be this box.
	void FromOBB(const Kelvo_Bounding_Box& xBox, const Kelvo_Matrix_3x3& M, bool bKeepCentre);

private:
	// Written as selects of values, which compile to min and max instructions (a NaN moves neither
	// bound).
	static f32 Larger(f32 f, f32 fBound) { return f > fBound ? f : fBound; }
	static f32 Smaller(f32 f, f32 fBound) { return f < fBound ? f : fBound; }
	static void SetAxis(f32& fMin, f32& fMax, f32 f)
	{
		fMax = Larger(f, fMax);
		fMin = Smaller(f, fMin);
	}
	// How far f must move to come within [fMin, fMax].
	static f32 Gap(f32 fMin, f32 fMax, f32 f)
	{
		if (f < fMin)
			return fMin - f;
		if (f > fMax)
			return fMax - f;
		return 0.0f;
	}
	// The space between the ranges [fMin, fMax] and [fOtherMin, fOtherMax]; 0 when they meet.
	static f32 Gap(f32 fMin, f32 fMax, f32 fOtherMin, f32 fOtherMax)
	{
		if (fOtherMin > fMax)
			return fOtherMin - fMax;
		if (fMin > fOtherMax)
			return fMin - fOtherMax;
		return 0.0f;
	}
};
