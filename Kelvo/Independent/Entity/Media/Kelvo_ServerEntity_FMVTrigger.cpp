/*
 * Plays a movie when triggered, and reads and writes its name and flags as chunk data. The
 * constructor drops a name that is not a plain file name but keeps the trigger, which still does
 * its base class work. When writing, the size method and the fill method must agree on the bytes
 * used.
 */
#include "Kelvo/Independent/Entity/Media/Kelvo_ServerEntity_FMVTrigger.h"

#include <cstring>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_LoadRefusal.h"

namespace
{
Kelvo_Entity_Server* CreateFMVTrigger(Kelvo_Entity_ChunkData& rxData)
{
	return new Kelvo_ServerEntity_FMVTrigger(rxData.GetGuid(), rxData.Cursor());
}

constexpr u32 kuNoNameMarker = 0x00FFFF00u;
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xServerCreators, Kelvo_ServerEntity_FMVTrigger::CLASSIFICATION,
							  CreateFMVTrigger);

Kelvo_ServerEntity_FMVTrigger::Kelvo_ServerEntity_FMVTrigger(u32 uGuid, Kelvo_BE_Cursor& rxCursor)
	: Kelvo_ServerEntity_Trigger(uGuid, rxCursor)
{
	Classification = CLASSIFICATION;
	rxCursor.ReadS32();
	m_uFlags = rxCursor.ReadU32();
	Kelvo_Chunk_ChunkBuffer_Stream xStream(rxCursor);
	// The string is read only if the head and flags were complete; a string that cannot be read
	// fails the cursor for the caller too.
	if (!rxCursor.Failed() && !xStream.ReadString(&m_xFMVName))
		rxCursor.Fail();
	// Having no name at all is accepted without a log line; only a name that is present and
	// unsuitable is reported and cleared.
	if (!m_xFMVName.Buffer || IsPlainFileName(m_xFMVName.Buffer))
		return;
	Kelvo_LoadRefusal::Log("Video trigger of GUID %u: its movie name is not a plain file name; it plays no movie\n", uGuid);
	m_xFMVName = nullptr;
}

bool Kelvo_ServerEntity_FMVTrigger::IsPlainFileName(const char* szName)
{
	if (!szName || !szName[0] || std::strstr(szName, ".."))
		return false;
	for (const char* pc = szName; *pc; ++pc)
	{
		// Where char is signed, bytes from 0x80 up would be negative and count as control
		// characters; the cast lets them through.
		const u8 ucChar = u8(*pc);
		if (ucChar < 0x20 || ucChar == 0x7F || ucChar == '/' || ucChar == '\\')
			return false;
	}
	return true;
}

void Kelvo_ServerEntity_FMVTrigger::OnTrigger()
{
	PlatformProject_PlayFMV();
	Kelvo_ServerEntity_Trigger::OnTrigger();
}

u32 Kelvo_ServerEntity_FMVTrigger::GetChunkBufferSize()
{
	if (!m_xFMVName.Buffer)
		m_xFMVName = "";
	const u32 uAllocated = m_xFMVName.LengthInCharacters + 1;
	// The 8 is the version and the flags. A name of 9 characters takes 10 bytes with its
	// terminator, rounded up to 12, so 20 bytes follow the base data.
	return Kelvo_ServerEntity_Trigger::GetChunkBufferSize() + 8 + 4 * ((uAllocated + 3) / 4);
}

void Kelvo_ServerEntity_FMVTrigger::FillInChunkBuffer(char*& rpcCursor)
{
	Kelvo_ServerEntity_Trigger::FillInChunkBuffer(rpcCursor);
	Kelvo_Endian::Store<s32>(rpcCursor, 0);
	Kelvo_Endian::Store<u32>(rpcCursor + 4, m_uFlags);
	rpcCursor += 8;
	if (!m_xFMVName.Buffer)
	{
		Kelvo_Endian::Store<u32>(rpcCursor, kuNoNameMarker);
		rpcCursor += 4;
		return;
	}
	const u32 uBytes = 4 * ((m_xFMVName.LengthInCharacters + 1 + 3) / 4);
	// Zeroing first supplies the terminator and the padding, because the copy takes only the
	// characters themselves.
	std::memset(rpcCursor, 0, uBytes);
	std::memcpy(rpcCursor, m_xFMVName.Buffer, m_xFMVName.LengthInCharacters);
	rpcCursor += uBytes;
}
