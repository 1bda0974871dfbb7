#pragma once
// The meta-music trigger (classification 31): an activatable that, triggered, drives the interactive
// music on every client. With flag 0x10 it plays its track (message 114; track 0 stops the music and
// ends there), otherwise with 0x20 it restarts the music (116); then with 0x02, 0x04 or 0x08 it
// changes the state to ambient, tension or action (115), the first of them set winning. Flag 0x01
// makes every request high priority. No client twin, no frame update.
//
// Its data, after the activatable head: the version (0, not read), the track's name hash and the
// flags.
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_Activatable.h"

class Kelvo_ServerEntity_MetaMusicTrigger : public Kelvo_ServerEntity_Activatable
{
public:
	static constexpr u16 CLASSIFICATION = 31;
	static constexpr u32 kuFlagHighPriority = 0x01;
	static constexpr u32 kuFlagAmbient = 0x02;
	static constexpr u32 kuFlagTension = 0x04;
	static constexpr u32 kuFlagAction = 0x08;
	static constexpr u32 kuFlagPlay = 0x10;
	static constexpr u32 kuFlagRestart = 0x20;
	static constexpr u32 kuPartSize = 12;

	Kelvo_ServerEntity_MetaMusicTrigger(u32 uGuid, Kelvo_BE_Cursor& rxCursor);

	void OnTrigger() override;
	u32 GetChunkBufferSize() override;
	void FillInChunkBuffer(char*& rpcCursor) override;

	u32 m_uTrackID = 0;
	u32 m_uFlags = 0;

private:
	void SendPlay(u8 ucHighPriority) const;
	void SendRestart(u8 ucHighPriority) const;
	void SendChangeState(u8 ucState, u8 ucHighPriority) const;
};
