#pragma once
// The answer of a line-of-sight test. While a test runs, m_fDistanceToIntersection is the current
// limit: every stage only accepts hits nearer than it and then lowers it, so the record ends with
// the nearest hit.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Kelvo_LOS_OutputData
{
public:
	f32 m_fDistanceToIntersection;
	u32 m_uHitEntity;		  // GUID of the entity hit; 0 when the hit is not an entity
	s32 m_iHitBoneID;		  // -1 unless a bone of a skinned model was hit
	s32 m_iHitAttachmentID;	  // -1 unless an attachment was hit
	u16 m_usPolyFlags;		  // flags of the polygon or collision object hit
	s16 m_sMaterialID;		  // material of what was hit; -1 none
	Kelvo_Vector_3 m_xNormal; // surface normal at the hit
	bool m_bHitEnvironment;	  // the nearest hit is a face of the static world
	bool m_bStartedInside;	  // the origin lay inside the box that was hit
	u32 m_uEnvironmentFaceIndex;

	// The record as a test starts it: nothing hit within fRange. The face index is left as it is.
	void Reset(f32 fRange)
	{
		m_fDistanceToIntersection = fRange;
		m_uHitEntity = 0;
		m_iHitBoneID = -1;
		m_iHitAttachmentID = -1;
		m_usPolyFlags = 0;
		m_sMaterialID = -1;
		m_xNormal.Set(0.0f, 0.0f, 0.0f);
		m_bHitEnvironment = false;
		m_bStartedInside = false;
	}
};
