#pragma once
// The heads-up display's static front: started at the game's late start-up (where it brings up the
// game menus) and shut down at its end; started and stopped with each level and updated in every
// in-game frame. The HUD's pages and the character HUDs come with the HUD; until then starting and
// stopping show and hide nothing, and the update runs the game menus' update.
class Vand_HUD
{
public:
	static void Initialise();
	static void Shutdown();
	static void StartHUD();
	static void StopHUD();
	static void Update();
};
