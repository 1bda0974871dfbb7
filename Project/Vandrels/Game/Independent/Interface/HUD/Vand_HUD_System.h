#pragma once
// The registry of the playable characters' HUDs, started at the game's late start-up and shut down at
// its end, and drawn in every in-game frame before the menu pages. The character HUDs come with the
// HUD; until then there is nothing to draw.
class Vand_HUD_System
{
public:
	static void Initialise();
	static void Shutdown();
	static void Render();
};
