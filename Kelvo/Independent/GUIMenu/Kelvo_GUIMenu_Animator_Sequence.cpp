/*
 * Loads key-framed tracks from a chunk stream and owns their two key arrays. Reading and skipping
 * both begin in ReadHeader, which checks the key count against the bytes left, so the allocations
 * and the skip length that follow rest on a count the chunk can hold. The constructor offers the
 * object to the store while it is still empty; ReadFromChunkStream fills it afterwards, once per
 * object, since it allocates without looking at what the pointers held.
 */
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Animator_Sequence.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Animator_Storage.h"

Kelvo_GUIMenu_Animator_Sequence::Kelvo_GUIMenu_Animator_Sequence(const char* szName) : m_uHashID(Kelvo_GetHashID(szName))
{
	Kelvo_GUIMenu_Animator_Storage::Enter(this);
}

Kelvo_GUIMenu_Animator_Sequence::~Kelvo_GUIMenu_Animator_Sequence()
{
	delete[] m_pfFrameTimes;
	delete[] m_pFrameData;
}

u32 Kelvo_GUIMenu_Animator_Sequence::GetKeyWords(u32 eDataType)
{
	switch (eDataType)
	{
	case KELVO_GUIMENU_ANIMATOR_DATA_TYPE_FLOAT:
	case KELVO_GUIMENU_ANIMATOR_DATA_TYPE_INT:
		return 1;
	case KELVO_GUIMENU_ANIMATOR_DATA_TYPE_VECTOR2:
		return 2;
	case KELVO_GUIMENU_ANIMATOR_DATA_TYPE_UVSET:
		return 4;
	// An unknown kind is not refused here: its keys count as 4 bytes of time each and the value
	// array stays null.
	default:
		return 0;
	}
}

// The key times and values (each key 4 bytes of time and 4 per word) and the 8 bytes of duration and
// flags must lie within the stream's data before anything is allocated.
bool Kelvo_GUIMenu_Animator_Sequence::ReadHeader(Kelvo_Chunk_Stream& rxStream, Header& rxHeader)
{
	rxStream >> rxHeader.m_uVersion;
	// Another version ends the read without a log line and without marking the stream as failed.
	if (rxStream.HasReadFailed() || rxHeader.m_uVersion != 0)
		return false;
	rxStream >> rxHeader.m_uStateFlags >> rxHeader.m_uModifyType >> rxHeader.m_eDataType >> rxHeader.m_uNumberOfFrames;
	// Worked in 64 bits so that a huge count cannot wrap to a small size. Ten VECTOR2 keys take 10
	// * 4 * (1 + 2) = 120 bytes, so with the trailing 8 the stream must still hold 128.
	const u64 uKeyBytes = u64(rxHeader.m_uNumberOfFrames) * 4 * (1 + GetKeyWords(rxHeader.m_eDataType));
	if (rxStream.HasReadFailed() || uKeyBytes + 8 > rxStream.GetBytesLeft())
	{
		Kelvo_LogLoadFault(rxStream.GetSourceName(), rxStream.GetPosition(),
						   "animator sequence refused: %u keys do not fit the chunk", rxHeader.m_uNumberOfFrames);
		rxStream.MarkReadFailed();
		return false;
	}
	return true;
}

bool Kelvo_GUIMenu_Animator_Sequence::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	Header xHeader;
	if (!ReadHeader(rxStream, xHeader))
		return false;
	m_uStateFlags = xHeader.m_uStateFlags;
	m_uModifyType = xHeader.m_uModifyType;
	m_eDataType = xHeader.m_eDataType;
	m_uNumberOfFrames = xHeader.m_uNumberOfFrames;
	const u32 uWords = m_uNumberOfFrames * GetKeyWords(m_eDataType);
	m_pfFrameTimes = new f32[m_uNumberOfFrames]();
	m_pFrameData = uWords != 0 ? new u32[uWords]() : nullptr;
	for (u32 i = 0; i < m_uNumberOfFrames; ++i)
		rxStream >> m_pfFrameTimes[i];
	for (u32 i = 0; i < uWords; ++i)
		rxStream >> m_pFrameData[i];
	rxStream >> m_fDuration >> m_uFlags;
	if (rxStream.HasReadFailed())
		return false;
	// The negated test also refuses a NaN duration, which "<= 0" would let through.
	if (m_uNumberOfFrames == 0 || !(m_fDuration > 0.0f))
	{
		Kelvo_LogLoadFault(rxStream.GetSourceName(), rxStream.GetPosition(),
						   "animator sequence refused: %u keys over %g seconds cannot play", m_uNumberOfFrames,
						   double(m_fDuration));
		return false;
	}
	return true;
}

bool Kelvo_GUIMenu_Animator_Sequence::SkipChunkData(Kelvo_Chunk_Stream& rxStream)
{
	Header xHeader;
	if (!ReadHeader(rxStream, xHeader))
		return false;
	// Only the size matters here, so a track with no keys or no duration is skipped with success
	// although the reader refuses it.
	rxStream.Skip(xHeader.m_uNumberOfFrames * 4 * (1 + GetKeyWords(xHeader.m_eDataType)) + 8);
	return !rxStream.HasReadFailed();
}
