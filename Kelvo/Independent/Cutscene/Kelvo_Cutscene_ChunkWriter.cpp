/*
 * Writes cutscene fields as big-endian words and padded strings. Floats and vectors are reduced to
 * U32 calls, so a new target has to supply only U32 and String. The buffer writer moves the
 * caller's own pointer and relies on the caller for enough room.
 */
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_ChunkWriter.h"

#include <cstring>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_String.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

namespace
{
constexpr u8 kaucNullMarker[4] = {0x00, 0xFF, 0xFF, 0x00};

// A buffer whose allocation was never counted writes as the empty string, as the stream does.
u32 PaddedBytes(const Kelvo_String& rxString)
{
	// Rounds up to a multiple of 4: 5 allocated bytes give (5 + 3) & ~3 = 8, and 8 stay 8.
	return rxString.MemoryAllocatedInBytes == 0 ? 4 : (rxString.MemoryAllocatedInBytes + 3) & ~3u;
}
} // namespace

u32 Kelvo_Cutscene_StringSize(const Kelvo_String& rxString) { return rxString.Buffer ? PaddedBytes(rxString) : 4; }

void Kelvo_Cutscene_ChunkWriter::F32(f32 fValue)
{
	// Copies the bit pattern instead of converting the number, so 1.0f goes out as 0x3F800000.
	u32 uBits;
	std::memcpy(&uBits, &fValue, 4);
	U32(uBits);
}

void Kelvo_Cutscene_ChunkWriter::Vector(const Kelvo_Vector_3& rxVector)
{
	F32(rxVector.x);
	F32(rxVector.y);
	F32(rxVector.z);
}

void Kelvo_Cutscene_BufferWriter::U32(u32 uValue)
{
	// Shifting fixes the byte order whatever the host's is: 0x01020304 is stored as 01 02 03 04.
	const u8 aucBytes[4] = {u8(uValue >> 24), u8(uValue >> 16), u8(uValue >> 8), u8(uValue)};
	std::memcpy(m_rpcCursor, aucBytes, 4);
	m_rpcCursor += 4;
}

void Kelvo_Cutscene_BufferWriter::String(const Kelvo_String& rxString)
{
	if (!rxString.Buffer)
	{
		std::memcpy(m_rpcCursor, kaucNullMarker, 4);
		m_rpcCursor += 4;
		return;
	}
	const u32 uBytes = PaddedBytes(rxString);
	// Zeroing first fills the padding: of 8 bytes for a 5-byte allocation, the last 3 stay zero.
	// An allocation count of 0 leaves four zero bytes.
	std::memset(m_rpcCursor, 0, uBytes);
	const u32 uCopy = rxString.MemoryAllocatedInBytes;
	if (uCopy)
		std::memcpy(m_rpcCursor, rxString.Buffer, uCopy);
	m_rpcCursor += uBytes;
}

void Kelvo_Cutscene_StreamWriter::U32(u32 uValue) { m_rxStream << uValue; }

void Kelvo_Cutscene_StreamWriter::String(const Kelvo_String& rxString) { m_rxStream << rxString; }
