#pragma once
// Where the sound events live: one handler for the whole program.
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Handler.h"

class Kelvo_Sound_Event_Storage
{
public:
	static Kelvo_Sound_Event_Handler s_xHandler;
};
