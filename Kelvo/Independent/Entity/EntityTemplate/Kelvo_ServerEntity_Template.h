#pragma once
// The entity template (classification 34): the interface of a reusable group of entities. It maps
// named input signals (message 17) and output signals (message 18) to static message blocks; it
// never updates, sends no client updates and handles no other message (2 included).
//
// Its record: a version (7 written), the master word, the input count and per input its name hash,
// block and 2 bytes of padding, the same for the outputs, a count of extra bytes skipped, and from
// version 6 the server entity's common head, last.
#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"

struct Kelvo_TemplateEntityMessage
{
	u32 m_uNameHash;
	u16 m_usMessageBlock;
};

class Kelvo_ServerEntity_Template : public Kelvo_Entity_Server
{
public:
	static constexpr u16 CLASSIFICATION = 34;
	static constexpr s32 kiVersion = 7;
	static constexpr u32 kuSignalRowSize = 8;
	static constexpr u16 MSG_INPUT_SIGNAL = 17;
	static constexpr u16 MSG_OUTPUT_SIGNAL = 18;

	Kelvo_ServerEntity_Template(u32 uGuid, Kelvo_BE_Cursor& rxCursor);
	~Kelvo_ServerEntity_Template() override;

	bool CanBeSavedToChunk() const override { return true; }
	u32 GetChunkBufferSize() override;
	void FillInChunkBuffer(char*& rpcCursor) override;
	bool HandleMessage(const Kelvo_Message* pxMsg) override;

	s32 m_iNumInputs = 0;
	Kelvo_TemplateEntityMessage* m_pxInputs = nullptr; // owned
	s32 m_iNumOutputs = 0;
	Kelvo_TemplateEntityMessage* m_pxOutputs = nullptr; // owned
	bool m_bMaster = false;

private:
	// A signed count and its rows; a negative count or rows past the data fail the cursor.
	static s32 ReadSignals(Kelvo_BE_Cursor& rxCursor, Kelvo_TemplateEntityMessage*& rpxSignals);
	static void WriteSignals(char*& rpcCursor, s32 iCount, const Kelvo_TemplateEntityMessage* pxSignals);
	void FireSignal(const Kelvo_TemplateEntityMessage* pxSignals, s32 iCount, u32 uNameHash) const;
};
