#pragma once
// The logic trigger (classification 38): named boolean inputs, switched by messages 20 and 21,
// combined with AND, OR or XOR into one state that fires the on block or the off block: on message
// 5 while active, and with flag bit 0 on every change of state an input message makes while active.
//
// Its record is read and written through the stream form (level data too): the activatable's stream
// part, a version (1 or 2; 2 written), the type, the input count, the on and off blocks, the flags
// (from version 2; 1 before), per input its hash and flags word, and a count of extra bytes skipped.
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_Activatable.h"

class Kelvo_Entity_ChunkData;

struct Kelvo_LogicTriggerInput
{
	static constexpr u32 kuActive = 0x80000000u;

	u32 m_uHashID;
	u32 m_uFlags; // top bit: the input's value; the others spare

	bool IsActive() const { return (m_uFlags & kuActive) != 0; }
	void SetActive(bool bActive) { m_uFlags = bActive ? m_uFlags | kuActive : m_uFlags & ~kuActive; }
};

class Kelvo_ServerEntity_LogicTrigger : public Kelvo_ServerEntity_Activatable
{
public:
	static constexpr u16 CLASSIFICATION = 38;
	static constexpr s32 kiVersion = 2;
	static constexpr u16 MSG_INPUT_ON = 20;
	static constexpr u16 MSG_INPUT_OFF = 21;
	enum TYPE : u32
	{
		TYPE_AND = 0,
		TYPE_OR = 1,
		TYPE_XOR = 2
	};
	// m_uLogicFlags bit 0: fire on every change of state an input message makes.
	static constexpr u32 kuFireOnChange = 0x1;

	// Active, no inputs, type AND, no blocks, flag bit 0.
	explicit Kelvo_ServerEntity_LogicTrigger(u32 uGuid);
	~Kelvo_ServerEntity_LogicTrigger() override;
	// Made, then its record read from the chunk buffer through the stream form.
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);

	bool IsFilledFromChunkBuffer() const override { return false; }
	// Input counts and extra bytes that the stream does not hold mark it failed; the table is
	// replaced only when read whole.
	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// AND, OR or XOR of the inputs in order; false without inputs or for another type.
	bool EvaluateState() const;

	u32 m_uNumberOfInputs = 0;
	Kelvo_LogicTriggerInput* m_pxInputs = nullptr; // owned
	u32 m_uType = TYPE_AND;
	u16 m_usMessageBlockOn;
	u16 m_usMessageBlockOff;
	u32 m_uLogicFlags = kuFireOnChange;

private:
	void SwitchInput(u32 uHash, bool bOn);
	void FireState(bool bState) const { FireBlock(bState ? m_usMessageBlockOn : m_usMessageBlockOff); }
};
