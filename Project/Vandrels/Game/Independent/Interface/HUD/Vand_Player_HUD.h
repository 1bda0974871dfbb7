#pragma once
// The character HUDs' shared screens that level data drive through the game's message handlers: the
// HUD triggers' widgets, tutorial texts and the interrupt that shows a cliché found. They come with
// the HUD; until then nothing is shown.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Vand_Player_HUD
{
public:
	static void SetupHUDTrigger(u32, s32) {}
	static void DisplayTutorialText(u32, u32) {}
	static void DisplayClicheInterrupt(u32) {}
};
