#pragma once
// The registry of the playable characters' HUDs, started at the game's late start-up and shut down at
// its end. The character HUDs come with the HUD.
class Vand_HUD_System
{
public:
	static void Initialise();
	static void Shutdown();
};
