#pragma once
// The server half of a sound controller (classification 14): an activatable naming one of the level's
// placed sound emitters (phonons) by GUID, which turns its activation, deactivation and trigger into
// messages 3, 4 and 5 for its client twin. A trigger always reaches the client, switching the server
// twin on without a message 3 when it was off.
//
// Its data, after the activatable head: the version (0, not read) and the phonon's GUID.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_Activatable.h"

class Kelvo_ServerEntity_SoundController : public Kelvo_ServerEntity_Activatable
{
public:
	static constexpr u16 CLASSIFICATION = 14;
	static constexpr u32 kuHashSize = 4;
	static constexpr u32 kuPartSize = 8;

	Kelvo_ServerEntity_SoundController(u32 uGuid, Kelvo_BE_Cursor& rxCursor);
	~Kelvo_ServerEntity_SoundController() override;

	// 5 activates it when off (without a message 3), then triggers; others go to the activatable.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	void OnActivation() override { SendToClient(MSG_ACTIVATE); }
	void OnDeactivation() override { SendToClient(MSG_DEACTIVATE); }
	void OnTrigger() override { SendToClient(MSG_TRIGGER); }
	u32 GetChunkBufferSize() override;
	void FillInChunkBuffer(char*& rpcCursor) override;

	u32 m_uPhononGuid = NO_GUID;

	static Kelvo_Hashed_List<Kelvo_ServerEntity_SoundController> s_xList;

private:
	// The message with no payload to the client twin.
	void SendToClient(u16 usMsgID) const;
};
