#pragma once
// The client half of the third playable character, in its least form: the character comes with the
// characters; the radial attack asks it for its saxophone. The calls take the character's actor and
// change nothing yet (Vand_Player_CostumeCalls).
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"

class Vand_ClientEntity_Wenn : public Vand_ClientEntity_Player
{
public:
	// Named with its server twin's GUID.
	explicit Vand_ClientEntity_Wenn(u32 uGuid);
	~Vand_ClientEntity_Wenn() override;

	// The client-creation row of its classification: the twin made from its server's first client
	// update.
	static Kelvo_Entity_Client* CreateFromUpdate(const Kelvo_Message* pxMsg);

	// Each frame: the owner's requests through the player's routine, steered by the stick.
	void UpdateCommandData() override;

	// The saxophone into the hands (bImmediate: without the hand-over animation), and away again.
	static void AttachSax(Vand_ClientEntity_Actor* pxCharacter, bool bImmediate);
	static void DetachSax(Vand_ClientEntity_Actor* pxCharacter, bool bImmediate);
};
