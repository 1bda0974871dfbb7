#pragma once
// The heads-up display's static front: started at the game's late start-up (where it brings up the
// game menus and registers the mini-games' score, gas and hot-seat console variables that the HUD
// pages read), started and stopped with each level (opening and closing the current mini-game's HUD
// page) and updated in every in-game frame (the game menus, then the mini-games' values mirrored from
// the score system, the superfood game's gas bars pushed to their widgets on change). Main thread.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Vand_HUD
{
public:
	// The gas bars (progress bar widgets) of the first and second players, and their widget type.
	static constexpr u32 kauGasBarID[2] = {0xB79F353Eu, 0x0849133Fu};
	static constexpr u32 kuProgressBarWidget = 2008;

	static void Initialise();
	static void Shutdown();
	// Opens the mini-game's page once; a second start before a stop does nothing.
	static void StartHUD();
	static void StopHUD();
	// The current game type's HUD page loaded and opened, or closed and destroyed; nothing for a type
	// without one.
	static void StartStopWiiMomentHUD(bool bStart);
	static void Update();

	static bool m_bHUDOpened;
	static s32 s_aiScore[2];			// "HUD.Score.Player1", "HUD.Score.Player2"
	static s32 s_aiGas[2];
	static s32 s_iActivePlayerScore; // "HUD.Score.ActivePlayer"
	static s32 s_iHotSeatPlayer;	 // "HUD.HotSeatPlayer"
	static bool s_bIsHotSeatGame;	 // "HUD.IsHotSeatGame"
};
