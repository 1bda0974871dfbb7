#pragma once
// A dynamic corona (a light glow) as its users see it: where it is, where it faces, and whether it is
// drawn only in the modules its position lies in. The glow itself comes with the special effects;
// until then the module list only records the position it was worked out from.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Kelvo_Corona
{
public:
	// Works the module list out again from the current position.
	void CalculateModuleList()
	{
		m_xModuleListPosition = m_xPosition;
		++m_uModuleListCalculations;
	}

	Kelvo_Vector_3 m_xPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Vector_3 m_xDirection = Kelvo_Vector_3(0.0f, 0.0f, 1.0f);
	bool m_bUseModuleLinking = false;
	bool m_bPositionUpdatedThisFrame = false;
	Kelvo_Vector_3 m_xModuleListPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	u32 m_uModuleListCalculations = 0;
};
