#pragma once
// The hand port: the interactive object a character walks up to and uses to take over a hand power.
// Its use tells the hand power which character used it (the level wires the use to the hand's start
// message), and remembers a Wenn user; destroying the port (message 2) ends that Wenn's hand power.
// The use area, rules, move and events, the level record and the client twin (an interactive object)
// are the interactive object's; the port saves nothing of its own.
#include "Project/Vandrels/Game/Independent/Entity/Interactive/Vand_ServerEntity_Interactive.h"

class Kelvo_Entity_ChunkData;

class Vand_ServerEntity_HandOfZantorPort : public Vand_ServerEntity_Interactive
{
public:
	static constexpr u16 CLASSIFICATION = 0x8018;

	// No Wenn user.
	explicit Vand_ServerEntity_HandOfZantorPort(u32 uGuid);

	// The factory's row for 0x8018: the interactive object's record.
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);

	// Records the user for the next hand start, then the interactive's use; a Wenn user is kept.
	void Use(Vand_ServerEntity_Actor* pxActor) override;
	// 2 ends the Wenn user's hand power and destroys the port with its twins; the rest is the
	// interactive object's.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;

	u32 m_uWennUser = NO_GUID;
};
