#pragma once
// A gamescene animation sequence as an actor is told to play it, and the payload of the sequence
// message (61): where and facing which way it starts (radians about the vertical axis), the template
// sequence (0xFFFFFFFF: none) and its start time on the sequence clock (-1.0e30: unset). Default
// built it is the empty record. The templates that play it come with the gamescenes.
#include "Kelvo/Independent/Core/Maths/Kelvo_BE_Maths.h"

struct Quor_Gamescene_AnimSequenceData
{
	static constexpr u32 kuNoSequence = 0xFFFFFFFFu;
	static constexpr f32 kfUnsetTimer = -1.0e30f;

	Kelvo_BE_Vector_3 m_xStartPosition{0.0f, 0.0f, 0.0f};
	Kelvo_BE<f32> m_fStartOrientationY = 0.0f;
	Kelvo_BE<u32> m_uAnimTemplateSequenceID = kuNoSequence;
	Kelvo_BE<f32> m_fStartTimer = kfUnsetTimer;
};
static_assert(sizeof(Quor_Gamescene_AnimSequenceData) == 24);
