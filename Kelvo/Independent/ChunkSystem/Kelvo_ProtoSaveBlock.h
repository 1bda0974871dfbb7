#pragma once
// A block that save data is written into: a chunk file in memory, the 8 bytes "Kelvo   ", the chunks,
// and a terminator of 16 zero bytes. A save constructs or clears a block, writes its chunks through a
// save-block stream, adds the terminator and stores the bytes used from the start.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_ProtoSaveBlock
{
public:
	static constexpr u32 HEADER_SIZE = 8;
	static constexpr u32 TERMINATOR_SIZE = 16;

	virtual ~Kelvo_ProtoSaveBlock() = default;
	Kelvo_ProtoSaveBlock(const Kelvo_ProtoSaveBlock&) = delete;
	Kelvo_ProtoSaveBlock& operator=(const Kelvo_ProtoSaveBlock&) = delete;

	// Reserves iBytes at the current position and returns where they start, or null.
	virtual char* GetAccessPointer(int iBytes) = 0;

	// False (and nothing changes) when the block refuses the bytes.
	bool AddData(const void* pData, int iBytes);
	bool AddKelvoTerminator();
	// Back to empty; with bWriteHeader, the file header is written again.
	void Clear(bool bWriteHeader);

	char* GetStart() const { return m_pcStart; }
	u32 GetSize() const { return m_uSize; }
	u32 GetSpaceLeft() const { return m_uSpaceLeft; }
	u32 GetSpaceUsed() const { return m_uSpaceUsed; }

protected:
	Kelvo_ProtoSaveBlock() = default;
	bool AddHeader();

	char* m_pcStart = nullptr;
	char* m_pcCurrentPos = nullptr;
	u32 m_uSize = 0;
	u32 m_uSpaceLeft = 0;
	u32 m_uSpaceUsed = 0;
};
