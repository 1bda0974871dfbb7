/*
 * Implements the stream work that does not depend on where the bytes live, through the derived
 * class's Read, Skip and Write. The chunk-reading steps forward to the header's templates; a
 * failure there ends in Fail, which logs it and sets the state that makes later steps return false
 * at once. For writing, a body goes between WriteChunk_Start and WriteChunk_End, the second
 * filling in the size the first could not know.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Core/Kelvo_String.h"
#include "Kelvo/Independent/FileAccess/Kelvo_PaddedString.h"

namespace
{
constexpr u32 STRING_READ_LIMIT = 512;
const u8 s_aucNullString[4] = {0x00, 0xFF, 0xFF, 0x00};
const u8 s_aucZeros[4] = {0, 0, 0, 0};
} // namespace

bool Kelvo_Chunk_Stream::Fail(const char* szFormat, ...)
{
	char acWhat[256];
	va_list xArgs;
	va_start(xArgs, szFormat);
	std::vsnprintf(acWhat, sizeof(acWhat), szFormat, xArgs);
	va_end(xArgs);
	Kelvo_LogLoadFault(GetSourceName(), GetSourceOffset(), "%s", acWhat);
	m_eState = STREAM_ERROR;
	return false;
}

u32 Kelvo_Chunk_Stream::GetBytesLeft() const
{
	const u32 uPosition = GetPosition(), uEnd = GetEndPosition();
	return uEnd > uPosition ? uEnd - uPosition : 0;
}

bool Kelvo_Chunk_Stream::ReadChunk_GetNextID(Kelvo_Chunk_Header& rxHeader) { return ReadNextID(*this, rxHeader); }

bool Kelvo_Chunk_Stream::ReadChunk_GetNextHeader(Kelvo_Chunk_Header& rxHeader, u32 uHeaderSize)
{
	return ReadNextHeader(*this, rxHeader, uHeaderSize);
}

bool Kelvo_Chunk_Stream::ReadChunk_End(bool) { return ReadEnd(*this); }

bool Kelvo_Chunk_Stream::FailChunk(const char* szFormat, u32 uValue, u32 uOther)
{
	char acName[5];
	Kelvo_ChunkName(u32(m_iChunkID), acName);
	return Fail(szFormat, acName, uValue, uOther);
}

void Kelvo_Chunk_Stream::WriteChunk_Start(u32 uChunkID, s32 iVersion, u32 uFlags)
{
	// Zeroed before the header goes out because a chunk's size includes its header: 16 bytes and a
	// 12-byte body make 28.
	m_iChunkSize = 0;
	m_uChunkStartPosition = GetPosition();
	m_eState = STREAM_WRITING_CHUNK;
	*this << uChunkID << u32(m_iChunkSize) << iVersion << uFlags;
}

void Kelvo_Chunk_Stream::WriteChunk_End()
{
	u8 aucSize[4];
	Kelvo_Endian::Store<u32>(aucSize, u32(m_iChunkSize));
	// The size word follows the 4-byte ID; writing at a given position leaves the stream at the
	// chunk's end.
	Write(sizeof(aucSize), aucSize, m_uChunkStartPosition + 4);
	m_eState = STREAM_READY;
}

void Kelvo_Chunk_Stream::WritePadding(u32 uCount, u8 ucByte)
{
	for (u32 i = 0; i < uCount; ++i)
		Write(1, &ucByte);
}

void Kelvo_Chunk_Stream::SkipPadding(u32 uCount)
{
	if (uCount)
		Skip(uCount);
}

bool Kelvo_Chunk_Stream::ReadString(char* szReadStringBuffer, u32 uBufferSize)
{
	const u32 uLimit = uBufferSize & ~3u;
	// A buffer of 1 to 3 bytes holds no whole group of 4, so it gets its terminator here.
	if (uBufferSize && uLimit < 4)
		szReadStringBuffer[0] = '\0';
	u32 uLength = 0, uGroups = 0;
	return Kelvo_ReadPaddedString(
		szReadStringBuffer, uLimit, [this](u8* pucGroup) { return Read(4, pucGroup) == 4; }, uLength, uGroups);
}

bool Kelvo_Chunk_Stream::ReadString(Kelvo_String* pxString)
{
	char acBuffer[STRING_READ_LIMIT] = {};
	if (!ReadString(acBuffer, sizeof(acBuffer)))
		return false;
	// The null marker starts with a zero byte just as an empty string does; only the bytes after
	// it tell them apart.
	if (pxString)
		*pxString = Kelvo_IsNullStringMarker(acBuffer) ? nullptr : acBuffer;
	return true;
}

Kelvo_Chunk_Stream& Kelvo_Chunk_Stream::operator<<(const Kelvo_String& rxString)
{
	if (!rxString.Buffer)
		Write(sizeof(s_aucNullString), s_aucNullString);
	else if (rxString.MemoryAllocatedInBytes == 0)
		Write(sizeof(s_aucZeros), s_aucZeros);
	else
	{
		Write(rxString.MemoryAllocatedInBytes, rxString.Buffer);
		// 6 bytes take 2 of padding; 8 take none, the outer remainder turning 4 into 0.
		const u32 uPad = (4 - rxString.MemoryAllocatedInBytes % 4) % 4;
		if (uPad)
			Write(uPad, s_aucZeros);
	}
	return *this;
}

Kelvo_Chunk_Stream& Kelvo_Chunk_Stream::operator>>(bool& rbValue)
{
	// Read as a byte first, because a bool must not be given a raw value such as 2.
	u8 ucByte = 0;
	if (Read(1, &ucByte) == 1)
		rbValue = ucByte != 0;
	return *this;
}
