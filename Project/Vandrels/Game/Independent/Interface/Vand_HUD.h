#pragma once
// The heads-up display's static front: started at the game's late start-up and shut down at its end.
// The HUD's pages, the mini-game scores and the game menus it passes its start-up to come with the
// HUD.
class Vand_HUD
{
public:
	static void Initialise();
	static void Shutdown();
};
