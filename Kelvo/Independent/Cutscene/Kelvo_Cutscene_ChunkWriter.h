#pragma once
// Where a cutscene record is written: a raw buffer whose cursor the caller advances (SaveToChunk) or
// a chunk stream (WriteToChunkStream). Each class writes its record once, through this, so that the
// two forms cannot drift apart; both give the same bytes.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Chunk_Stream;
class Kelvo_String;
class Kelvo_Vector_3;

// The bytes a string takes in a record: its allocation rounded up to a multiple of 4, 4 without a
// buffer (the null marker).
u32 Kelvo_Cutscene_StringSize(const Kelvo_String& rxString);

class Kelvo_Cutscene_ChunkWriter
{
public:
	virtual ~Kelvo_Cutscene_ChunkWriter() = default;
	virtual void U32(u32 uValue) = 0;
	virtual void String(const Kelvo_String& rxString) = 0;
	void S32(s32 iValue) { U32(u32(iValue)); }
	void F32(f32 fValue);
	void Flag(bool bValue) { U32(bValue ? 1u : 0u); }
	void Vector(const Kelvo_Vector_3& rxVector);
};

// Into a raw buffer: a string's whole padded extent is zeroed and then its characters and terminator
// copied, or the null marker written when it has no buffer.
class Kelvo_Cutscene_BufferWriter final : public Kelvo_Cutscene_ChunkWriter
{
public:
	explicit Kelvo_Cutscene_BufferWriter(char*& rpcCursor) : m_rpcCursor(rpcCursor) {}
	void U32(u32 uValue) override;
	void String(const Kelvo_String& rxString) override;

private:
	char*& m_rpcCursor;
};

// Through a chunk stream's big-endian operators and its padded strings.
class Kelvo_Cutscene_StreamWriter final : public Kelvo_Cutscene_ChunkWriter
{
public:
	explicit Kelvo_Cutscene_StreamWriter(Kelvo_Chunk_Stream& rxStream) : m_rxStream(rxStream) {}
	void U32(u32 uValue) override;
	void String(const Kelvo_String& rxString) override;

private:
	Kelvo_Chunk_Stream& m_rxStream;
};
