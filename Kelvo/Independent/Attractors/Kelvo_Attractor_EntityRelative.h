#pragma once
// An attractor that rides on a physical object: its two end points are kept in the parent's frame and
// turned into world points at most once a frame, from the server object on a machine that runs the
// server side, else from the client object. While the parent cannot be found the attractor keeps its
// last world points, is not collected, and faces its unrotated normal.
#include "Kelvo/Independent/Attractors/Kelvo_Attractor_Compiled.h"

class Kelvo_Matrix_3x3;

class Kelvo_Attractor_EntityRelative : public Kelvo_Attractor_Compiled
{
public:
	// Brings the world end points up to date with the parent (once a frame); whether it was found.
	bool UpdatePosition();
	// The normal turned by the parent's current orientation, or as stored without a parent.
	void GetNormal(Kelvo_Vector_3& xNormal) const override;

	u32 m_uParentGuid = kuNoAttractor; // 999: no parent
	Kelvo_Vector_3 m_axRelativePosition[2] = {Kelvo_Vector_3(0.0f, 0.0f, 0.0f), Kelvo_Vector_3(0.0f, 0.0f, 0.0f)};
	u32 m_uFrameStamp = 0xFFFFFFFF;
	bool m_bPositionValid = false;

private:
	// The parent's place and orientation, false when it is not found.
	bool FindParent(Kelvo_Vector_3& rxPosition, Kelvo_Matrix_3x3& rxOrientation) const;
};
