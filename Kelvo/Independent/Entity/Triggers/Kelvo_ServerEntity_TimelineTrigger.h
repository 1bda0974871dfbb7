#pragma once
// The timeline trigger (classification 42): a clock of game time that, while active, fires each
// entry's block as the clock passes the entry's time, once through (switching itself off past its
// last entry) or looping (wrapping at its last entry's time). Messages restart it (14), switch an
// entry on or off (24, 25), set the clock (43), move an entry (45; an entry just passed over fires
// at once), pause (46) and resume (47).
//
// Its record follows the activatable head: a version (0 or 1; 1 written), the clock, the entry
// count, per entry its hash, time, block and flags word (top bit active), from version 1 the flags
// (0x1 loop), and a count of extra bytes skipped.
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_Activatable.h"

struct Kelvo_TimelineTrigger_MessageBlock
{
	static constexpr u16 kusActive = 0x8000;

	u32 m_uHashID;
	f32 m_fTime;
	u16 m_usMessageBlock;
	u16 m_usFlags;

	bool IsActive() const { return (m_usFlags & kusActive) != 0; }
	void SetActive(bool bActive) { m_usFlags = bActive ? u16(m_usFlags | kusActive) : u16(m_usFlags & ~kusActive); }
};

class Kelvo_ServerEntity_TimelineTrigger : public Kelvo_ServerEntity_Activatable
{
public:
	static constexpr u16 CLASSIFICATION = 42;
	static constexpr s32 kiVersion = 1;
	static constexpr u32 kuEntryRowSize = 12;
	static constexpr u32 kuFlagLoop = 0x1;
	static constexpr u16 MSG_RESTART = 14;
	static constexpr u16 MSG_ENTRY_ON = 24;
	static constexpr u16 MSG_ENTRY_OFF = 25;
	static constexpr u16 MSG_SET_TIME = 43;
	static constexpr u16 MSG_MOVE_ENTRY = 45;
	static constexpr u16 MSG_PAUSE = 46;
	static constexpr u16 MSG_RESUME = 47;

	Kelvo_ServerEntity_TimelineTrigger(u32 uGuid, Kelvo_BE_Cursor& rxCursor);
	~Kelvo_ServerEntity_TimelineTrigger() override;

	u32 GetChunkBufferSize() override;
	void FillInChunkBuffer(char*& rpcCursor) override;
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	void Update() override;
	// Moves the clock: entries in [old, new) fire; past the last entry the timeline stops or wraps.
	void SetTimer(f32 fTime);

	u32 m_uNumberOfMessageBlocks = 0;
	Kelvo_TimelineTrigger_MessageBlock* m_pxMessageBlocks = nullptr; // owned
	f32 m_fTimer = 0.0f;
	u32 m_uTimelineTriggerFlags = 0;
	f32 m_fMaxTriggerTime = -1.0f; // -1: not yet worked out

private:
	void ReadTimelinePart(Kelvo_BE_Cursor& rxCursor);
	void WorkOutMaxTriggerTime();
	// Every active entry with a block whose time lies in [from, to).
	void FireEntries(f32 fFrom, f32 fTo) const;
	void FireEntry(const Kelvo_TimelineTrigger_MessageBlock& rxEntry) const;
	Kelvo_TimelineTrigger_MessageBlock* FindEntry(u32 uHash);
	void MoveEntry(u32 uHash, f32 fTime);
};
