#pragma once
// The game's dialogue: the lines characters speak on dialogue events. It comes with the sound; until
// then a level has no lines and an event says nothing.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Vand_Dialogue_Manager
{
public:
	static void ResetForNewLevel() {}
	static void Shutdown() {}
	static void PlayDialogueEvent(u32, u32) {}
};
