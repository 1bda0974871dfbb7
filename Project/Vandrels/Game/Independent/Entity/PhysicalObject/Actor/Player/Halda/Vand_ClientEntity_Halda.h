#pragma once
// The client half of the fourth playable character. The character comes with the characters; the
// level start already asks it for its console variables, and the radial attack for its bullhorn: the
// calls take the character's actor and change nothing yet (Vand_Player_CostumeCalls).
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"

class Vand_ClientEntity_Halda : public Vand_ClientEntity_Player
{
public:
	// Named with its server twin's GUID.
	explicit Vand_ClientEntity_Halda(u32 uGuid);
	~Vand_ClientEntity_Halda() override;

	// The client-creation row of its classification: the twin made from its server's first client
	// update.
	static Kelvo_Entity_Client* CreateFromUpdate(const Kelvo_Message* pxMsg);

	// Each frame, while its owner has control data: the requests from it through the player's routine,
	// steered by the stick.
	void UpdateCommandData() override;

	// Registers the class's console variables, removed at the next reset; it has none yet.
	static void AddConsoleCommands() {}

	// The bullhorn into the hand (bImmediate: without the hand-over animation), and away again.
	static void AttachHorn(Vand_ClientEntity_Actor* pxCharacter, bool bImmediate);
	static void DetachHorn(Vand_ClientEntity_Actor* pxCharacter, bool bImmediate);
};
