#pragma once
// A cutscene beam: its two ends, how long it lasts and how it looks.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Beam_Template.h"

struct Kelvo_Cutscene_BeamParameters
{
	Kelvo_Vector_3 m_xInitialPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Vector_3 m_xEndPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	float m_fDuration = 1.0f;
	Kelvo_Beam_Template m_xTemplate;
};
