#pragma once
// The client half of the first playable character. The character comes with the characters; the
// level start already asks it for its console variables.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"

class Vand_ClientEntity_Tovik : public Vand_ClientEntity_Player
{
public:
	// Named with its server twin's GUID.
	explicit Vand_ClientEntity_Tovik(u32 uGuid);
	~Vand_ClientEntity_Tovik() override;

	// The client-creation row of its classification: the twin made from its server's first client
	// update.
	static Kelvo_Entity_Client* CreateFromUpdate(const Kelvo_Message* pxMsg);

	// Each frame: the owner's requests through the player's routine, steered by the stick.
	void UpdateCommandData() override;

	// Registers the class's console variables, removed at the next reset; it has none yet.
	static void AddConsoleCommands() {}
};
