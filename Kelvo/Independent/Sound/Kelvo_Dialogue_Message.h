#pragma once
// A designer message block of a dialogue event, known within the event by its identifier.
#include "Kelvo/Independent/Entity/Kelvo_StaticMessageBlock.h"

struct Kelvo_Dialogue_Message
{
	u32 m_uHashID = 0;
	Kelvo_StaticMessageBlock m_xMessageBlock;
};
