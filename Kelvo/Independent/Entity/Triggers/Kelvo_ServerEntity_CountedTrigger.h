#pragma once
// The counted trigger (classification 13): counts trigger messages (and 48 and 86) and fires a count
// block each time the count climbs past its threshold; a block that is not retriggerable then
// switches itself off. Message 10 counts down (not below 0); the trigger's own trigger and untrigger
// blocks never fire, and the per-frame test never triggers.
//
// Its record follows the trigger's: a version (0 to 2; 2 written); version 2 holds the count, the
// block count, per block its hash, threshold, block ID and flags word (top bit active, 0x4000
// retriggerable), and a count of extra bytes skipped; versions 0 and 1 hold one threshold (and, for
// 1, the count still to go) for one block that fires the trigger's own trigger block.
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_Trigger.h"

struct Kelvo_CountedTrigger_MessageBlock
{
	static constexpr u16 kusActive = 0x8000;
	static constexpr u16 kusRetriggerable = 0x4000;

	u32 m_uHashID;
	s32 m_iTriggerCount;
	u16 m_usMessageBlock;
	u16 m_usFlags;

	bool IsActive() const { return (m_usFlags & kusActive) != 0; }
	void SetActive(bool bActive) { m_usFlags = bActive ? u16(m_usFlags | kusActive) : u16(m_usFlags & ~kusActive); }
	bool IsRetriggerable() const { return (m_usFlags & kusRetriggerable) != 0; }
};

class Kelvo_ServerEntity_CountedTrigger : public Kelvo_ServerEntity_Trigger
{
public:
	static constexpr u16 CLASSIFICATION = 13;
	static constexpr s32 kiVersion = 2;
	static constexpr u32 kuBlockRowSize = 12;
	static constexpr u16 MSG_RESET_COUNT = 14;
	static constexpr u16 MSG_SET_COUNT = 48;
	static constexpr u16 MSG_BLOCK_ON = 49;
	static constexpr u16 MSG_BLOCK_OFF = 50;
	static constexpr u16 MSG_SET_THRESHOLD = 51;
	static constexpr u16 MSG_ADD_TO_COUNT = 86;

	Kelvo_ServerEntity_CountedTrigger(u32 uGuid, Kelvo_BE_Cursor& rxCursor);
	~Kelvo_ServerEntity_CountedTrigger() override;

	u32 GetChunkBufferSize() override;
	void FillInChunkBuffer(char*& rpcCursor) override;
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	bool IsTriggered() override { return false; }
	void OnTrigger() override;
	void OnUnTrigger() override;
	// Fires, in order, every active block whose threshold lies in (old, new], while the trigger is
	// active and the count climbs.
	void TriggerMessages(int iOldCount, int iNewCount);

	s32 m_iCounter = 0;
	u32 m_uNumberOfMessageBlocks = 0;
	Kelvo_CountedTrigger_MessageBlock* m_pxMessageBlocks = nullptr; // owned

private:
	void ReadCountedPart(Kelvo_BE_Cursor& rxCursor);
	Kelvo_CountedTrigger_MessageBlock* FindBlock(u32 uHash);
	void SetCount(s32 iCount);
	void FireCountBlock(Kelvo_CountedTrigger_MessageBlock& rxBlock);
};
