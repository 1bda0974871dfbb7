#pragma once
// The splitter block (classification 11): one trigger made into several. It fires every active
// output, the next active one in turn (sequential, flag 0x8) or one chosen at random by weight (flag
// 0x1), each after a random delay between its shortest and longest (flag 0x4), kept on its own
// timers or (flag 0x100) on the static-message queue. With flag 0x2 an output switches itself off
// when it fires. Messages 6 and 7 switch an output on and off (off cancels its countdown), and
// deactivation cancels every countdown.
//
// Its record follows the activatable head: a version (0 to 6; 6 written), the flags (versions 0 to 2
// lose 0x1 and 0x2), the output count, per output its block, flags (versions 0 and 1 keep the top
// bit) and weight, and its timer when the splitter keeps its own; from version 3 the two delays,
// from 4 the next output in turn, from 5 a count of extra bytes skipped.
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_Activatable.h"

struct Kelvo_SplitterBlockOutput
{
	static constexpr u16 kusActive = 0x8000;

	u16 m_usMessageBlock;
	u16 m_usFlags; // top bit: active; the others spare
	u32 m_uWeight;

	bool IsActive() const { return (m_usFlags & kusActive) != 0; }
	void SetActive(bool bActive) { m_usFlags = bActive ? u16(m_usFlags | kusActive) : u16(m_usFlags & ~kusActive); }
};

class Kelvo_ServerEntity_SplitterBlock : public Kelvo_ServerEntity_Activatable
{
public:
	static constexpr u16 CLASSIFICATION = 11;
	static constexpr s32 kiVersion = 6;
	static constexpr u16 MSG_OUTPUT_ON = 6;
	static constexpr u16 MSG_OUTPUT_OFF = 7;
	static constexpr u32 kuFlagRandom = 0x1;
	static constexpr u32 kuFlagOneShot = 0x2;
	static constexpr u32 kuFlagDelay = 0x4;
	static constexpr u32 kuFlagSequential = 0x8;
	static constexpr u32 kuFlagQueueDelays = 0x100;

	Kelvo_ServerEntity_SplitterBlock(u32 uGuid, Kelvo_BE_Cursor& rxCursor);
	~Kelvo_ServerEntity_SplitterBlock() override;

	u32 GetChunkBufferSize() override;
	void FillInChunkBuffer(char*& rpcCursor) override;
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// The countdowns of its own timers, by game time.
	void Update() override;
	void OnTrigger() override;
	void OnDeactivation() override;

	// Its own timers: with outputs, flag 0x4 and not 0x100.
	bool KeepsOwnTimers() const;

	f32 m_fOutputMinDelayTime = 0.0f;
	f32 m_fOutputMaxDelayTime = 0.0f;
	u32 m_uSplitterFlags = 0;
	u32 m_uNumberOfOutputs = 0;
	Kelvo_SplitterBlockOutput* m_pxOutputs = nullptr; // owned
	f32* m_pfOutputTimers = nullptr;				   // owned; only with its own timers
	u32 m_uNextOutputToTrigger = 0;

private:
	void ReadSplitterPart(Kelvo_BE_Cursor& rxCursor);
	void FireOutput(u32 uOutput);
	void FireSequential();
	void FireRandom();
	void SwitchOutput(u32 uOutput, bool bOn);
};
