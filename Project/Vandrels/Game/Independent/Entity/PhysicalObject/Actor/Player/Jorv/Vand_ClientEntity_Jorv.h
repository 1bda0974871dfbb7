#pragma once
// The client half of the second playable character. The character comes with the characters; the
// level start already asks it for its console variables, and the radial attack for its costume: the
// costume calls take the character's actor and change nothing yet (Vand_Player_CostumeCalls).
class Vand_ClientEntity_Actor;

class Vand_ClientEntity_Jorv
{
public:
	// Registers the class's console variables, removed at the next reset; it has none yet.
	static void AddConsoleCommands() {}

	// The second cape for the next costume change.
	static void ForceUseV2Cape(Vand_ClientEntity_Actor* pxCharacter);
	// Into the costume, with its cape.
	static void RequestJorvman(Vand_ClientEntity_Actor* pxCharacter);
	// Back to the everyday cape.
	static void RestoreDefaultCape(Vand_ClientEntity_Actor* pxCharacter);
};
