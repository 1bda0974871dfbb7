#pragma once
// The character HUDs' shared screens that level data drive through the game's message handlers: the
// HUD triggers' widgets, tutorial texts and the interrupt that shows a cliché found, and the icon that
// tells a player a switch of characters is refused. They come with the HUD; until then nothing is
// shown.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Vand_Player_HUD
{
public:
	static void SetupHUDTrigger(u32, s32) {}
	static void DisplayTutorialText(u32, u32) {}
	static void DisplayClicheInterrupt(u32) {}
	// A character's collectible found (its profile bit is set first).
	static void DisplayJorvCollectibleInterrupt() {}
	static void DisplayTovikCollectibleInterrupt() {}
	static void DisplayWennCollectibleInterrupt() {}
	static void DisplayHaldaCollectibleInterrupt() {}

	// Raised by a player's input when it asks to switch characters and may not; the HUD shows the icon
	// and lowers it again.
	static inline bool s_bShowNoSwitchIcon = false;

	// The power-up's immunity began; power was collected.
	static void DisplayInvincibilityInterrupt() {}
	static void DisplayPowerCollectionInterrupt() {}
};
