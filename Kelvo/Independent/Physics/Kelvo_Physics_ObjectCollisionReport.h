#pragma once
// A body's note that it touched another body in this frame: the other body's number and the GUID of
// the entity that owns it (999 for none). Reports hang on the body newest first and live in one
// pool for the whole world, freed whole at the start of the next frame that runs a physics step.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_ResizingMempool;

class Kelvo_Physics_ObjectCollisionReport
{
public:
	s32 m_iPhysicsHandle;
	u32 m_uEntityGuid;
	Kelvo_Physics_ObjectCollisionReport* m_pxNextReport;
};

extern Kelvo_ResizingMempool g_xObjectCollisionReportsPool;
