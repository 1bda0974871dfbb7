#pragma once
// The level's static collision world: sectors of faces under loose-bound trees, read from the
// physics-environment chunk. Until a level's world is read it is empty, and the queries find nothing.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_LOS_InputData;
class Kelvo_LOS_OutputData;

class Kelvo_Physics_Environment
{
public:
	// True when a face is hit nearer than pxOutput's m_fDistanceToIntersection; the output then
	// holds that face's distance, normal, flags and material.
	static bool FindPolyInLOS(const Kelvo_LOS_InputData* pxInput, Kelvo_LOS_OutputData* pxOutput);
};
