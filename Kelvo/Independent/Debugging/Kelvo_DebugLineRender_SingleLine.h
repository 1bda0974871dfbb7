#pragma once
// One coloured debug line (colour with alpha in the top byte).
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Kelvo_DebugLineRender_SingleLine
{
public:
	Kelvo_Vector_3 m_xStart;
	Kelvo_Vector_3 m_xEnd;
	u32 m_uARGB;
};
