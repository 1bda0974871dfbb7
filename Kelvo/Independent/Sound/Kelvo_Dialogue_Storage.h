#pragma once
// Where the dialogue events live: one handler for the whole program.
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Handler.h"

class Kelvo_Dialogue_Storage
{
public:
	static Kelvo_Dialogue_Handler s_xHandler;
};
