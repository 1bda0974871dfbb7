#pragma once
// The server half of the fifth playable character. He starts from no start point: Halda's server half
// makes him with the fixed GUID 2004 and deactivates him at once, and he is active only while set down
// with Halda's owner. He takes no damage, runs the player's rules otherwise, and is never written to a
// save (Halda's server half makes him again).
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"

class Vand_ServerEntity_Tillow : public Vand_ServerEntity_Player
{
public:
	static constexpr u16 CLASSIFICATION = CLASSIFICATION_TILLOW;
	static constexpr u32 kuHashSize = 4;
	// The GUID Halda's server half gives him, and his skin.
	static constexpr u32 kuGuid = 2004;
	static constexpr u32 kuSkin = 0x7BD141D9;

	// The player's entity with his skin, a collision object for it and his bounding-box type.
	explicit Vand_ServerEntity_Tillow(u32 uGuid = kuGuid);
	~Vand_ServerEntity_Tillow() override;

	// False for no message, else the player's handling.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// Damage changes nothing.
	void TakeDamageByMessage(const Vand_Msg_Damage*) override {}
	bool IsFilledFromChunkBuffer() const override { return true; }
	Kelvo_Vector_3 GetVTPosition() const override { return GetPosition(); }
	bool CanBeSavedToChunk() const override { return false; }

	// The live one with the GUID (entities being destroyed and removed nodes passed over), or null.
	static Vand_ServerEntity_Tillow* Find(u32 uGuid = kuGuid);

	static Kelvo_Hashed_List<Vand_ServerEntity_Tillow> s_xList;
};
