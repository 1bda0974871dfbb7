#pragma once
// An oriented box of the narrow phase: half its size along its own axes, its world centre, and its
// orientation, whose columns are the box's X, Y and Z axes in world space (unit, orthogonal). A local
// point p of the box lies at m_xCentre + m_xOrientation.p.
#include "Kelvo/Independent/Core/Maths/Kelvo_AMatrix3x3.h"

class Kelvo_Bounding_Box;

class Kelvo_OBB
{
public:
	static constexpr u32 kuMaxSupportPoints = 4;

	Kelvo_AVector3 m_xHalfExtents; // non-negative
	Kelvo_AVector3 m_xCentre;
	Kelvo_AMatrix3x3 m_xOrientation;

	Kelvo_OBB() = default;
	Kelvo_OBB(const Kelvo_AVector3& xHalfExtents, const Kelvo_AVector3& xCentre, const Kelvo_AMatrix3x3& xOrientation)
		: m_xHalfExtents(xHalfExtents), m_xCentre(xCentre), m_xOrientation(xOrientation)
	{
	}
	// Half the box's sizes, centred on the box's centre plus the offset, unrotated.
	Kelvo_OBB(const Kelvo_Bounding_Box& xBox, const Kelvo_AVector3& xOffset);
	// Half the box's sizes, centred on M.(the box's centre) plus the offset, oriented by M.
	Kelvo_OBB(const Kelvo_Bounding_Box& xBox, const Kelvo_AVector3& xOffset, const Kelvo_AMatrix3x3& M);

	const Kelvo_AVector3& GetCentre() const { return m_xCentre; }
	void SetCentre(const Kelvo_AVector3& xCentre) { m_xCentre = xCentre; }
	f32 GetMaximumHalfExtent() const;

	// The box's feature with the smallest projection on xDirection, written into pxPoints (room for
	// 4): a face (4 corners in order around it) when one of the box's axes lies within 0.9999 of
	// xDirection, else an edge (2 ends) when one axis is square to it within 0.0026, else a corner.
	// Returns the number of points. Rigid bodies answer with the feature of their box.
	u32 GetSupportFeature(Kelvo_AVector3* pxPoints, const Kelvo_AVector3& xDirection) const;

	// True when the two boxes overlap, touching included: a separating-axis test over both boxes' axes
	// and their nine cross products, unnormalised, skipping cross products shorter than 0.1 (nearly
	// parallel edges). The broadphase, the conveyor and game objects test boxes with it.
	bool Intersects(const Kelvo_OBB& xOther) const;
	// The half size of the box's axis-aligned extent on each world axis.
	Kelvo_AVector3 GetAxisAlignedHalfExtent() const;
};
