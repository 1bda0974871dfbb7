#pragma once
// Where the sound events live: one store for the whole program, filled by the sound chunks' readers,
// reset before every level (only the permanent core data stays) and emptied at shutdown.
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Handler.h"

class Kelvo_Sound_Event_Storage
{
public:
	static void Reset();
	static void Shutdown();

	static Kelvo_Sound_Event_Handler s_xHandler;
};
