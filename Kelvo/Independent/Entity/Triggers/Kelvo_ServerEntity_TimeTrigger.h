#pragma once
// The time trigger (classification 1): counts a length of game time down while active and fires its
// trigger block when it runs out, once (then it switches itself off, without its deactivation block,
// and holds its full length again) or repeatedly (the overshoot carried into the next countdown).
// With flag 0x2 the countdown stands still while a cutscene has the camera. Messages restart (14),
// set the elapsed time (43) or the length (44), pause (46), resume (47) and add time (87).
//
// Its record follows the trigger's: a version (0 to 4; 4 written), the length, from version 1 the
// time remaining (version 0 starts full), from version 4 the flags, for version 3 a repeat byte. The
// save stream writes the trigger's stream part and the same version-4 fields; the in-game load makes
// it from those bytes as from level data.
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_Trigger.h"

class Kelvo_ServerEntity_TimeTrigger : public Kelvo_ServerEntity_Trigger
{
public:
	static constexpr u16 CLASSIFICATION = 1;
	static constexpr s32 kiVersion = 4;
	static constexpr u32 kuFlagRepeat = 0x1;
	static constexpr u32 kuFlagPauseInCutscenes = 0x2;
	static constexpr u16 MSG_RESTART = 14;
	static constexpr u16 MSG_SET_ELAPSED = 43;
	static constexpr u16 MSG_SET_LENGTH = 44;
	static constexpr u16 MSG_PAUSE = 46;
	static constexpr u16 MSG_RESUME = 47;
	static constexpr u16 MSG_ADD_TIME = 87;

	Kelvo_ServerEntity_TimeTrigger(u32 uGuid, Kelvo_BE_Cursor& rxCursor);

	bool IsFilledFromChunkBuffer() const override { return false; }
	u32 GetChunkBufferSize() override;
	void FillInChunkBuffer(char*& rpcCursor) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	void Update() override;
	// Run out: rearms (carrying the overshoot, or switching itself off) and answers true.
	bool IsTriggered() override;
	void Reset() override { m_fTimeRemaining = Time; }

	f32 Time = 0.0f;
	f32 m_fTimeRemaining = 0.0f;
	u32 m_uTimeTriggerFlags = 0;
};
