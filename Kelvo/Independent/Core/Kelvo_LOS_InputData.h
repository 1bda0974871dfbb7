#pragma once
// A line-of-sight query: a ray from m_xOrigin along the unit m_xDirection, m_fInitialMaximumRange
// long, with the entity it passes through and the polygon filters. Filled by the caller and read by
// every stage of a test (Kelvo_LOS).
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Kelvo_LOS_InputData
{
public:
	// Bits of m_uFlags, counted from the most significant.
	static constexpr u32 kuBoundingBoxOnly = 0x80000000u;	// collision meshes answer with their turned box
	static constexpr u32 kuBoundingSphereOnly = 0x40000000u; // ... or with their sphere (wins over the box)
	static constexpr u32 kuUseBoneScale = 0x20000000u;		 // bone boxes of skinned models use m_xBoneScale
	static constexpr u32 kuIncludeBackfacing = 0x10000000u;	 // polygons count when hit from behind too

	// The flags to ignore that every Initialise form but the last gives: polygon flag 8.
	static constexpr u32 kuDefaultPolyFlagsToIgnore = 8;
	static constexpr u32 kuNoEntity = 999;

	Kelvo_Vector_3 m_xOrigin;
	Kelvo_Vector_3 m_xDirection;
	Kelvo_Vector_3 m_xBoneScale;
	u32 m_uEntityToIgnore;
	f32 m_fInitialMaximumRange;
	u32 m_uFlags;
	u32 m_uPolyFlagsToIgnore;
	u32 m_uPolyFlagsToTestFor;

	// Each form sets the ray, the entity and the range and leaves m_xBoneScale as it is.
	void Initialise(const Kelvo_Vector_3& xOrigin, const Kelvo_Vector_3& xDirection, u32 uEntityToIgnore, f32 fRange)
	{
		Initialise(xOrigin, xDirection, uEntityToIgnore, fRange, false, kuDefaultPolyFlagsToIgnore);
	}
	void Initialise(const Kelvo_Vector_3& xOrigin, const Kelvo_Vector_3& xDirection, u32 uEntityToIgnore, f32 fRange,
					bool bBoundingBoxOnly)
	{
		Initialise(xOrigin, xDirection, uEntityToIgnore, fRange, bBoundingBoxOnly, kuDefaultPolyFlagsToIgnore);
	}
	void Initialise(const Kelvo_Vector_3& xOrigin, const Kelvo_Vector_3& xDirection, u32 uEntityToIgnore, f32 fRange,
					bool bBoundingBoxOnly, u32 uPolyFlagsToIgnore)
	{
		m_xOrigin = xOrigin;
		m_xDirection = xDirection;
		m_uEntityToIgnore = uEntityToIgnore;
		m_fInitialMaximumRange = fRange;
		m_uFlags = bBoundingBoxOnly ? kuBoundingBoxOnly : 0;
		m_uPolyFlagsToIgnore = uPolyFlagsToIgnore;
		m_uPolyFlagsToTestFor = 0xFFFFFFFFu;
	}

	bool BoundingBoxOnly() const { return (m_uFlags & kuBoundingBoxOnly) != 0; }
	bool BoundingSphereOnly() const { return (m_uFlags & kuBoundingSphereOnly) != 0; }
	bool UseBoneScale() const { return (m_uFlags & kuUseBoneScale) != 0; }
	bool IncludeBackfacing() const { return (m_uFlags & kuIncludeBackfacing) != 0; }
};
