#pragma once
// The logic half of a cutscene placed in a level (classification 3): it names the cutscene it drives,
// takes the start, stop, event-group, camera and profiled-start messages, keeps the play state that is
// saved with the level (playing, the time reached, the enabled event groups) and tells its client half,
// which plays the cutscene, what to do. The end of a cutscene is decided by the client half; this half
// learns it through UpdatePlayingFlag.
//
// A controller rebuilt from a saved state restarts its cutscene at the saved time on its first update,
// telling the client half not to send the messages of the time already played.
//
// Its record (big-endian): the version (7 written), from version 7 the server entity's common head,
// the cutscene's name padded to 4 bytes (00 FF FF 00 for none), from version 1 the state word, from 4
// the timer, from 5 the enabled event groups (all ones below version 6).
#include "Kelvo/Independent/Core/Kelvo_String.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"

class Kelvo_Cutscene;

class Kelvo_ServerEntity_CutsceneController : public Kelvo_Entity_Server
{
public:
	static constexpr u16 CLASSIFICATION = 3;
	static constexpr u32 kuVersion = 7;
	enum : u16
	{
		MSG_START = 3,
		MSG_STOP = 4,
		MSG_START_AT_TIME = 19,
		MSG_ENABLE_EVENTS = 22,
		MSG_DISABLE_EVENTS = 23,
		MSG_CHANGE_CAMERA = 84,
		MSG_PROFILED_START = 97,
		MSG_ACTIVATE_PROFILED = 98,
		MSG_ACTIVATE = 99,
		MSG_IGNORED = 100,
		MSG_ENABLED_EVENTS = 101,
	};
	// m_uStateFlags, from the top bit down; the low 25 bits are carried unchanged.
	static constexpr u32 m_uCheckStartActiveFlag = 0x80000000u;
	static constexpr u32 m_uDisabled = 0x40000000u;
	static constexpr u32 m_uManuallyDisabled = 0x20000000u;
	static constexpr u32 m_uPlaying = 0x10000000u;
	static constexpr u32 m_uCheckForCutsceneRestartAfterLoad = 0x08000000u;
	static constexpr u32 m_uTriggerMessagesOnly = 0x04000000u;
	static constexpr u32 m_uSkipMessagesAfterLoad = 0x02000000u;
	static constexpr u32 m_uUnusedStateFlags = 0x01FFFFFFu;

	// Reads the record at the cursor (a read past its end fails the cursor).
	Kelvo_ServerEntity_CutsceneController(u32 uGuid, Kelvo_BE_Cursor& rxCursor);
	~Kelvo_ServerEntity_CutsceneController() override = default;

	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// The timer while playing, then the auto-start and the restart after a load.
	void Update() override;
	bool IsFilledFromChunkBuffer() const override { return false; }
	bool CanBeSavedToChunk() const override { return true; }
	u32 GetChunkBufferSize() override;
	void FillInChunkBuffer(char*& rpcCursor) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;

	// Tells the client half to start the cutscene at the time (or only sends the cutscene's messages).
	void Activate(bool bAutoStarted, float fStartTime);
	// Whether the cutscene still plays, from the cutscene where a client runs, else from the timer.
	void UpdatePlayingFlag();
	bool HasState(u32 uMask) const { return (m_uStateFlags & uMask) != 0; }
	void SetState(u32 uMask, bool bOn) { m_uStateFlags = bOn ? m_uStateFlags | uMask : m_uStateFlags & ~uMask; }
	// The stored cutscene of the name, or null.
	Kelvo_Cutscene* FindCutscene() const;

	Kelvo_String CutsceneName;
	u32 m_uStateFlags = 0;
	u32 m_uEnabledEvents = 0xFFFFFFFFu;
	f32 m_fTimer = 0.0f;

private:
	void ReadRecord(Kelvo_BE_Cursor& rxCursor);
	// The padded name's bytes: the characters and a zero rounded up to 4, or 4 for no name.
	u32 NameBytes() const;
	// A message to the client half with room for the payload, or null when none could be made.
	Kelvo_Message* CreateToClient(u16 usMsgID, u32 uDataSize) const;
	void SendToClient(Kelvo_Message* pxMsg) const;
};
