/*
 * Stores one typed value as a raw heap block, fills it from a layout record or from another
 * modifier, and hands it back through typed accessors. Reading dispatches on the data type to a
 * reader per kind, and each reader gets its block from AllocateDataSpace, which frees the previous
 * one and records the kind. The block's size is not stored, so it is worked out again from the
 * kind and, for strings, from the terminator.
 */
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Modifier.h"

#include <cstring>
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Image.h"

namespace
{
// The 32-bit words of the fixed-size kinds; 0 for strings, NONE and unknown kinds.
u32 GetWords(u32 eType)
{
	switch (eType)
	{
	case DATA_TYPE_UINT:
	case DATA_TYPE_INT:
	case DATA_TYPE_FLOAT:
	case DATA_TYPE_TEXTUREINDEX:
		return 1;
	case DATA_TYPE_VECTOR_3:
		return 3;
	case DATA_TYPE_RGBA:
	case DATA_TYPE_UV_SET:
		return 4;
	default:
		return 0;
	}
}

template <class Char> u32 Length(const Char* pData)
{
	u32 uLength = 0;
	while (pData[uLength] != 0)
		++uLength;
	return uLength;
}
} // namespace

Kelvo_GUIMenu_Modifier& Kelvo_GUIMenu_Modifier::operator=(const Kelvo_GUIMenu_Modifier& rxSource)
{
	if (&rxSource != this)
		Copy(&rxSource);
	return *this;
}

u32 Kelvo_GUIMenu_Modifier::GetBlockBytes(u32 eType, u32 uCount)
{
	// For strings uCount includes the terminator: "OK" has count 3, which makes 6 bytes wide or 3
	// bytes narrow. Other kinds ignore it, so an RGBA is 4 words, 16 bytes.
	if (eType == DATA_TYPE_UNICODE_STRING)
		return uCount * sizeof(char16_t);
	if (eType == DATA_TYPE_CHAR_STRING)
		return uCount;
	return GetWords(eType) * 4;
}

void Kelvo_GUIMenu_Modifier::ReleaseExistingData()
{
	delete[] m_pucData;
	// Cleared because the destructor and the next allocation release again, and a stale pointer
	// would be freed twice.
	m_pucData = nullptr;
}

void Kelvo_GUIMenu_Modifier::AllocateDataSpace(u32 eType, u32 uCount)
{
	ReleaseExistingData();
	const u32 uBytes = GetBlockBytes(eType, uCount);
	// A kind without a size leaves the pointer null, yet its type is still recorded below.
	if (uBytes != 0)
		m_pucData = new u8[uBytes]();
	m_eDataType = eType;
}

template <class T> T Kelvo_GUIMenu_Modifier::Load() const
{
	T xValue{};
	// Without a block the value stays zero-initialised.
	if (m_pucData)
		std::memcpy(&xValue, m_pucData, sizeof(T));
	return xValue;
}

u32 Kelvo_GUIMenu_Modifier::GetUIntData() const { return Load<u32>(); }
s32 Kelvo_GUIMenu_Modifier::GetIntData() const { return Load<s32>(); }
f32 Kelvo_GUIMenu_Modifier::GetFloatData() const { return Load<f32>(); }
s32 Kelvo_GUIMenu_Modifier::GetTextureIndexData() const { return Load<s32>(); }

Kelvo_RGBA Kelvo_GUIMenu_Modifier::GetColourData() const
{
	// The UV set serves only as a holder for four consecutive words, passed on in block order.
	const Kelvo_GUIMenu_UV_Set xWords = Load<Kelvo_GUIMenu_UV_Set>();
	return Kelvo_RGBA(xWords.xUV0.u, xWords.xUV0.v, xWords.xUV1.u, xWords.xUV1.v);
}

Kelvo_Vector_3 Kelvo_GUIMenu_Modifier::GetVector3Data() const
{
	f32 afWords[3] = {};
	if (m_pucData)
		std::memcpy(afWords, m_pucData, sizeof(afWords));
	return Kelvo_Vector_3(afWords[0], afWords[1], afWords[2]);
}

const char16_t* Kelvo_GUIMenu_Modifier::GetUnicodeCharStringData() const
{
	// Points into the block itself, so it is valid only until the block is released or replaced.
	return reinterpret_cast<const char16_t*>(m_pucData);
}

const char* Kelvo_GUIMenu_Modifier::GetCharStringData() const { return reinterpret_cast<const char*>(m_pucData); }

const Kelvo_GUIMenu_UV_Set* Kelvo_GUIMenu_Modifier::GetUVSetData() const
{
	return reinterpret_cast<const Kelvo_GUIMenu_UV_Set*>(m_pucData);
}

bool Kelvo_GUIMenu_Modifier::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	u32 uVersion = 0, eDataType = DATA_TYPE_NONE;
	rxStream >> uVersion;
	if (rxStream.HasReadFailed() || uVersion != 0)
		return false;
	rxStream >> m_uModifyState >> m_uModifyType >> eDataType;
	if (rxStream.HasReadFailed())
		return false;
	// Set before the dispatch because ReadWords takes the kind to allocate from this member.
	m_eDataType = eDataType;
	switch (eDataType)
	{
	case DATA_TYPE_UNICODE_STRING:
		return ReadUnicodeString(rxStream);
	case DATA_TYPE_CHAR_STRING:
		return ReadCharString(rxStream);
	case DATA_TYPE_TEXTUREINDEX:
		return ReadTextureIndex(rxStream);
	default:
		// An unknown kind has 0 words: nothing more is read, the old block is released and the
		// read succeeds.
		return ReadWords(rxStream, GetWords(eDataType));
	}
}

bool Kelvo_GUIMenu_Modifier::ReadWords(Kelvo_Chunk_Stream& rxStream, u32 uWords)
{
	// Four words is the largest fixed size. Reading into a local first keeps the old block when
	// the record is cut short.
	u32 auWords[4] = {};
	for (u32 i = 0; i < uWords; ++i)
		rxStream >> auWords[i];
	if (rxStream.HasReadFailed())
		return false;
	AllocateDataSpace(m_eDataType, 0);
	if (m_pucData)
		std::memcpy(m_pucData, auWords, uWords * 4);
	return true;
}

// The characters are 16-bit in the file; the string ends at the first zero among them.
bool Kelvo_GUIMenu_Modifier::ReadUnicodeString(Kelvo_Chunk_Stream& rxStream)
{
	u32 uCount = 0;
	rxStream >> uCount;
	if (rxStream.HasReadFailed())
		return false;
	// Widened to 64 bits so that a huge count cannot wrap: 0x80000000 characters times 2 would be
	// 0 in 32 bits and pass the test.
	if (u64(uCount) * sizeof(char16_t) > rxStream.GetBytesLeft())
	{
		Kelvo_LogLoadFault(rxStream.GetSourceName(), rxStream.GetPosition(),
						   "modifier refused: %u characters do not fit the record", uCount);
		rxStream.MarkReadFailed();
		return false;
	}
	// The extra zero element ends the string even when the record holds no terminator.
	std::vector<char16_t> xScratch(size_t(uCount) + 1, u'\0');
	for (u32 i = 0; i < uCount; ++i)
		rxStream >> xScratch[i];
	const u32 uLength = Length(xScratch.data());
	// Only the used part is kept: a count of 5 holding A, B and three zeros gives length 2 and a
	// block of 3 characters.
	AllocateDataSpace(DATA_TYPE_UNICODE_STRING, uLength + 1);
	std::memcpy(m_pucData, xScratch.data(), (uLength + 1) * sizeof(char16_t));
	return !rxStream.HasReadFailed();
}

bool Kelvo_GUIMenu_Modifier::ReadCharString(Kelvo_Chunk_Stream& rxStream)
{
	u32 uCount = 0;
	rxStream >> uCount;
	if (rxStream.HasReadFailed())
		return false;
	if (uCount > rxStream.GetBytesLeft())
	{
		Kelvo_LogLoadFault(rxStream.GetSourceName(), rxStream.GetPosition(),
						   "modifier refused: %u characters do not fit the record", uCount);
		rxStream.MarkReadFailed();
		return false;
	}
	// One byte more than the count, so Length finds a zero here too.
	std::vector<char> xScratch(size_t(uCount) + 1, '\0');
	rxStream.Read(uCount, xScratch.data());
	const u32 uLength = Length(xScratch.data());
	AllocateDataSpace(DATA_TYPE_CHAR_STRING, uLength + 1);
	std::memcpy(m_pucData, xScratch.data(), uLength + 1);
	return !rxStream.HasReadFailed();
}

bool Kelvo_GUIMenu_Modifier::ReadTextureIndex(Kelvo_Chunk_Stream& rxStream)
{
	char acName[TEXTURE_NAME_BYTES] = {};
	if (!rxStream.ReadString(acName, sizeof(acName)))
		return false;
	// An empty name registers nothing and stores -1 as the index.
	const s32 iIndex = acName[0] != '\0' ? Kelvo_GUIMenu_Element_Image::RegisterTexture(acName) : -1;
	AllocateDataSpace(DATA_TYPE_TEXTUREINDEX, 0);
	std::memcpy(m_pucData, &iIndex, sizeof(iIndex));
	return true;
}

void Kelvo_GUIMenu_Modifier::Copy(const Kelvo_GUIMenu_Modifier* pxSource)
{
	// Copying onto itself would free the block in AllocateDataSpace before memcpy reads it.
	if (pxSource == this)
		return;
	m_uModifyState = pxSource->m_uModifyState;
	m_uModifyType = pxSource->m_uModifyType;
	const u32 eType = pxSource->m_eDataType;
	// Kinds past the last known one stop here as well, since AllocateDataSpace would give them no
	// block to copy into.
	if (eType == DATA_TYPE_NONE || eType > DATA_TYPE_TEXTUREINDEX || !pxSource->m_pucData)
		return;
	u32 uCount = 0;
	if (eType == DATA_TYPE_UNICODE_STRING)
		uCount = Length(pxSource->GetUnicodeCharStringData()) + 1;
	else if (eType == DATA_TYPE_CHAR_STRING)
		uCount = Length(pxSource->GetCharStringData()) + 1;
	AllocateDataSpace(eType, uCount);
	std::memcpy(m_pucData, pxSource->m_pucData, GetBlockBytes(eType, uCount));
}
