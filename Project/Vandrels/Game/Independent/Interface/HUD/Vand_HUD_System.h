#pragma once
// The registry of the playable characters' HUDs, started at the game's late start-up and shut down at
// its end, and drawn in every in-game frame before the menu pages. Each of the four characters with a
// HUD (classifications 0x8009, 0x800A, 0x800B, 0x800D) registers one when its client entity is made
// and unregisters it when the entity goes; the registry owns the HUDs in its four slots. Each frame
// it draws every HUD in its player's view, then the global HUD page and the interrupt screens that are
// up over the whole screen. Main thread.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Vand_ClientEntity_PhysicalObject;
class Vand_Generic_HUD;

class Vand_HUD_System
{
public:
	static constexpr int kiNumSlots = 4;

	// Registers the HUDs' console variables and empties the slots.
	static void Initialise();
	static void Shutdown();
	// The HUDs in slot order, then the shared pages at the screen's top-left corner.
	static void Render();
	// The HUD of the character's class in the first free slot; null for an entity of another classification,
	// and null when all four slots are taken.
	static Vand_Generic_HUD* RegisterHUD(Vand_ClientEntity_PhysicalObject* pxActor);
	// Frees the HUD's slot and the HUD; null, or a HUD that is in no slot, changes nothing.
	static void UnregisterHUD(Vand_Generic_HUD* pxHUD);
	// The registered HUD whose character has the classification; null when none.
	static Vand_Generic_HUD* GetCharacterHUD(u16 usClassification);
	static int GetNumRegistered();

	static Vand_Generic_HUD* s_apxPlayerSlots[kiNumSlots];
};
