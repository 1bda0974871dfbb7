#pragma once
// Builds compiled attractors in memory, for tests and benchmarks that hand a table to the attractor
// system: any capsule, one with just an ID and a flag word, and the test ladder (from (0, 0, 2) up to
// (0, -4, 2), facing (0, 0, -1), over flat ground at y = 0).
#include "Kelvo/Independent/Attractors/Kelvo_Attractor_Compiled.h"

class Tool_AttractorBuilder
{
public:
	static Kelvo_Attractor_Compiled Make(u32 uID, u32 uType, const Kelvo_Vector_3& xFrom, const Kelvo_Vector_3& xTo,
										 f32 fRadius = 1.0f, const Kelvo_Vector_3& xNormal = Kelvo_Vector_3(0.0f, 0.0f, 0.0f),
										 u32 uFlags = Kelvo_Attractor_Data::kuFlagEnabled)
	{
		Kelvo_Attractor_Compiled x;
		x.m_uID = uID;
		x.m_xType = uType;
		x.m_axNodes[0].m_xPosition = xFrom;
		x.m_axNodes[1].m_xPosition = xTo;
		x.m_fRadius = fRadius;
		x.m_xNormal = xNormal;
		x.m_uFlags = uFlags;
		return x;
	}
	static Kelvo_Attractor_Compiled Flagged(u32 uID, u32 uFlags)
	{
		Kelvo_Attractor_Compiled x;
		x.m_uID = uID;
		x.m_uFlags = uFlags;
		return x;
	}
	static Kelvo_Attractor_Compiled Ladder(u32 uID, f32 fRadius = 0.5f)
	{
		return Make(uID, Kelvo_Attractor_Data::kuTypeLadder, Kelvo_Vector_3(0.0f, 0.0f, 2.0f), Kelvo_Vector_3(0.0f, -4.0f, 2.0f),
					fRadius, Kelvo_Vector_3(0.0f, 0.0f, -1.0f));
	}
};
