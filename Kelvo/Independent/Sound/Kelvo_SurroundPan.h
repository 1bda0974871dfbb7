#pragma once
// A sound's place between the speakers: the pan from left (0) to right (1) and the fade from back (0)
// to front (1).
#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct Kelvo_SurroundPan
{
	f32 m_fPan = 0.5f;
	f32 m_fFade = 1.0f;
};
