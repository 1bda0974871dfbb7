#pragma once
// A body's note that it touched a face of the static world in this frame: the contact normal and the
// face's identifier. Kept as the object reports are, in their own pool.
#include "Kelvo/Independent/Core/Maths/Kelvo_AVector3.h"

class Kelvo_ResizingMempool;

class Kelvo_Physics_EnvironmentCollisionReport
{
public:
	Kelvo_AVector3 m_xNormal;
	u32 m_uFaceID;
	Kelvo_Physics_EnvironmentCollisionReport* m_pxNextReport;
};

extern Kelvo_ResizingMempool g_xEnvironmentCollisionReportsPool;
