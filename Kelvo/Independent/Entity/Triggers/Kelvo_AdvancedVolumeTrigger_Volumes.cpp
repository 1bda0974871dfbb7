/*
 * Reads, writes and tests the part of a volume trigger that holds its flags, specific GUID and
 * boxes. Chunk data goes through the cursor methods, which pick a layout by version and then clear
 * flags that older versions must not carry; saves go through the stream methods. The box array and
 * its count must change together, since every loop and size here relies on the count.
 */
#include "Kelvo/Independent/Entity/Triggers/Kelvo_AdvancedVolumeTrigger_Volumes.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_OrientedVolumeStreams.h"

namespace
{
// Versions 0 and 1, but also negative ones and 5 upwards, fall through to the old layout.
bool IsCurrentLayout(s32 iVersion) { return iVersion >= 2 && iVersion <= 4; }
} // namespace

bool Kelvo_AdvancedVolumeTrigger_Volumes::ReadCount(Kelvo_BE_Cursor& rxCursor, u32& ruCount)
{
	const s32 iCount = rxCursor.ReadS32();
	if (iCount < 0)
		rxCursor.Fail();
	ruCount = iCount < 0 ? 0 : u32(iCount);
	return rxCursor.Ok();
}

void Kelvo_AdvancedVolumeTrigger_Volumes::ReadCurrentLayout(Kelvo_BE_Cursor& rxCursor)
{
	m_iListFlags = rxCursor.ReadS32();
	m_uFlags = rxCursor.ReadU32();
	m_uSpecificGuid = rxCursor.ReadU32();
	u32 uCount = 0;
	if (!ReadCount(rxCursor, uCount))
		return;
	Kelvo_OrientedVolume* pxVolumes = Kelvo_OrientedVolumeStreams::ReadArray(rxCursor, uCount);
	if (rxCursor.Failed())
		return;
	// The old array is freed only when the new one has been read in full, so a failed read leaves
	// the earlier boxes and their count in place.
	delete[] m_pxVolumes;
	m_pxVolumes = pxVolumes;
	m_iNumberOfVolumes = s32(uCount);
}

void Kelvo_AdvancedVolumeTrigger_Volumes::ReadOldLayout(Kelvo_BE_Cursor& rxCursor, s32 iVersion)
{
	Kelvo_OrientedVolume xVolume;
	for (f32& rf : xVolume.m_xBox.m_fElement)
		rf = rxCursor.ReadF32();
	// The old data has no orientation, so the box gets the identity quaternion.
	xVolume.m_xOrient = Kelvo_Quat(0.0f, 0.0f, 0.0f, 1.0f);
	m_iListFlags = rxCursor.ReadS32();
	m_uFlags = rxCursor.ReadU32();
	m_uSpecificGuid = iVersion == 1 ? rxCursor.ReadU32() : 999;
	if (rxCursor.Failed())
		return;
	delete[] m_pxVolumes;
	m_pxVolumes = new Kelvo_OrientedVolume[1]{xVolume};
	m_iNumberOfVolumes = 1;
}

void Kelvo_AdvancedVolumeTrigger_Volumes::ReadPart(Kelvo_BE_Cursor& rxCursor)
{
	const s32 iVersion = rxCursor.ReadS32();
	if (IsCurrentLayout(iVersion))
		ReadCurrentLayout(rxCursor);
	else
		ReadOldLayout(rxCursor, iVersion);
	// The flags are cleared after the layout is read, because that read overwrites the whole word.
	// A stored 0xE0000000 becomes 0x80000000 in version 2, 0xC0000000 in version 3, and stays as
	// it is in version 4.
	if (iVersion == 2)
		m_uFlags &= ~kuTriggerOnce;
	if (iVersion <= 3)
		m_uFlags &= ~kuTriggerOnNotOccupied;
}

void Kelvo_AdvancedVolumeTrigger_Volumes::ReadCurrentPart(Kelvo_BE_Cursor& rxCursor)
{
	const s32 iVersion = rxCursor.ReadS32();
	ReadCurrentLayout(rxCursor);
	if (iVersion <= 3)
		m_uFlags &= ~kuTriggerOnNotOccupied;
}

u32 Kelvo_AdvancedVolumeTrigger_Volumes::GetPartSize() const
{
	// Three boxes give 20 + 40 * 3 = 140 bytes, which is what FillInPart writes and so the room
	// its caller must provide.
	return kuHeadSize + Kelvo_OrientedVolumeStreams::kuSize * u32(m_iNumberOfVolumes);
}

void Kelvo_AdvancedVolumeTrigger_Volumes::FillInPart(char*& rpcCursor) const
{
	auto Put = [&](u32 u) {
		Kelvo_Endian::Store<u32>(rpcCursor, u);
		rpcCursor += 4;
	};
	Put(u32(kiVersion));
	Put(u32(m_iListFlags));
	Put(m_uFlags);
	Put(m_uSpecificGuid);
	Put(u32(m_iNumberOfVolumes));
	Kelvo_OrientedVolumeStreams::Write(rpcCursor, m_pxVolumes, u32(m_iNumberOfVolumes));
}

void Kelvo_AdvancedVolumeTrigger_Volumes::WritePart(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kiVersion << m_iListFlags << m_uFlags << m_uSpecificGuid << m_iNumberOfVolumes;
	Kelvo_OrientedVolumeStreams::Write(rxStream, m_pxVolumes, u32(m_iNumberOfVolumes));
}

void Kelvo_AdvancedVolumeTrigger_Volumes::ReadPart(Kelvo_Chunk_Stream& rxStream)
{
	// Read into locals first, so that a failed read or a negative count leaves the trigger's own
	// flags, GUID and boxes untouched.
	s32 iVersion = 0, iListFlags = 0, iCount = 0;
	u32 uFlags = 0, uSpecificGuid = 0;
	rxStream >> iVersion >> iListFlags >> uFlags >> uSpecificGuid >> iCount;
	if (iCount < 0)
		rxStream.MarkReadFailed();
	if (rxStream.HasReadFailed())
		return;
	// An equal count reuses the array already held, with no allocation; only a different count
	// replaces it.
	if (iCount == m_iNumberOfVolumes)
	{
		if (!Kelvo_OrientedVolumeStreams::ReadInto(rxStream, m_pxVolumes, u32(iCount)))
			return;
	}
	else
	{
		Kelvo_OrientedVolume* pxVolumes = Kelvo_OrientedVolumeStreams::ReadArray(rxStream, u32(iCount));
		if (rxStream.HasReadFailed())
			return;
		delete[] m_pxVolumes;
		m_pxVolumes = pxVolumes;
		m_iNumberOfVolumes = iCount;
	}
	m_iListFlags = iListFlags;
	m_uFlags = uFlags;
	m_uSpecificGuid = uSpecificGuid;
}

bool Kelvo_AdvancedVolumeTrigger_Volumes::AnyVolumeContains(const Kelvo_Vector_3& xPoint) const
{
	// With no boxes the loop does not run and the answer is false.
	for (s32 i = 0; i < m_iNumberOfVolumes; ++i)
		if (m_pxVolumes[i].Contains(xPoint))
			return true;
	return false;
}
