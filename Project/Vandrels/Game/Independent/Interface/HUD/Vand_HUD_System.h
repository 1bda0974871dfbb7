#pragma once
// The registry of the playable characters' HUDs, started at the game's late start-up and shut down at
// its end, and drawn in every in-game frame before the menu pages. A character registers its HUD when
// it is made and unregisters it when it goes; the character HUDs' drawing comes with the HUD, and
// until then a registered HUD draws nothing.
class Vand_ClientEntity_PhysicalObject;
class Vand_Generic_HUD;

class Vand_HUD_System
{
public:
	static constexpr int kiNumSlots = 2;

	static void Initialise();
	static void Shutdown();
	static void Render();
	// A HUD for the character in the first free slot; null when both slots are taken.
	static Vand_Generic_HUD* RegisterHUD(Vand_ClientEntity_PhysicalObject* pxOwner);
	// Frees the HUD's slot and the HUD; null or a HUD not registered does nothing.
	static void UnregisterHUD(Vand_Generic_HUD* pxHUD);
	static int GetNumRegistered();

private:
	static Vand_Generic_HUD* s_apxSlots[kiNumSlots];
};
