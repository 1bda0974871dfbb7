/*
 * Holds the boxes and priority of a camera region, copies them in, tests points against them and
 * moves them to and from chunk data. The reader, the skipper and the writer must agree on the
 * block's length, because whatever follows it is read from where the cursor is left.
 */
#include "Kelvo/Independent/Entity/Triggers/Kelvo_CameraMultiVolume.h"

#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_OrientedVolumeStreams.h"

namespace
{
bool HasBoxes(s32 iVersion) { return iVersion == 1 || iVersion == 2; }

void Put(char*& rpcCursor, s32 iValue)
{
	Kelvo_Endian::Store<s32>(rpcCursor, iValue);
	rpcCursor += 4;
}

// The box count of a block's data: a negative count is none.
u32 ReadCount(Kelvo_BE_Cursor& rxCursor)
{
	const s32 iCount = rxCursor.ReadS32();
	return iCount < 0 ? 0u : u32(iCount);
}
} // namespace

void Kelvo_CameraMultiVolume::SetVolumes(const Kelvo_OrientedVolume* pxVolumes, s32 iCount)
{
	// The old boxes go before the new ones are copied, so pxVolumes must not point into this
	// object's own array.
	delete[] m_pxVolumes;
	m_pxVolumes = nullptr;
	m_iNumOBB = 0;
	if (iCount <= 0)
		return;
	m_pxVolumes = new Kelvo_OrientedVolume[size_t(iCount)];
	for (s32 i = 0; i < iCount; ++i)
		m_pxVolumes[i] = pxVolumes[i];
	m_iNumOBB = iCount;
}

bool Kelvo_CameraMultiVolume::Contains(const Kelvo_Vector_3& xPosition) const
{
	if (m_iNumOBB == 0)
		return true;
	for (s32 i = 0; i < m_iNumOBB; ++i)
	{
		if (m_pxVolumes[i].Contains(xPosition))
			return true;
	}
	return false;
}

u32 Kelvo_CameraMultiVolume::GetChunkBufferSize() const
{
	// The 12 bytes are the version, the count and the priority, so two boxes make 12 + 40 * 2 =
	// 92.
	return 12 + Kelvo_OrientedVolumeStreams::kuSize * u32(m_iNumOBB);
}

void Kelvo_CameraMultiVolume::FillInChunkBuffer(char*& rpcCursor) const
{
	Put(rpcCursor, kiVersion);
	Put(rpcCursor, m_iNumOBB);
	Kelvo_OrientedVolumeStreams::Write(rpcCursor, m_pxVolumes, u32(m_iNumOBB));
	Put(rpcCursor, m_iPriority);
}

void Kelvo_CameraMultiVolume::FillInChunkBuffer_V0(char*& rpcCursor) { Put(rpcCursor, 0); }

void Kelvo_CameraMultiVolume::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	SetVolumes(nullptr, 0);
	const s32 iVersion = rxCursor.ReadS32();
	if (!HasBoxes(iVersion))
		return;
	const u32 uCount = ReadCount(rxCursor);
	m_pxVolumes = Kelvo_OrientedVolumeStreams::ReadArray(rxCursor, uCount);
	if (rxCursor.Failed())
		return;
	// The count stays 0 until the whole array has been read, so it does not claim boxes that the
	// data failed to supply.
	m_iNumOBB = s32(uCount);
	if (iVersion == 2)
	{
		const s32 iPriority = rxCursor.ReadS32();
		if (rxCursor.Ok())
			m_iPriority = iPriority;
	}
}

// Follows the same branches as InitialiseFromChunkBuffer. A version-2 block with three boxes is
// passed over as 4 + 4 + 120 + 4 = 132 bytes.
void Kelvo_CameraMultiVolume::SkipChunk(Kelvo_BE_Cursor& rxCursor)
{
	const s32 iVersion = rxCursor.ReadS32();
	if (!HasBoxes(iVersion))
		return;
	rxCursor.TakeArray(ReadCount(rxCursor), Kelvo_OrientedVolumeStreams::kuSize);
	if (iVersion == 2)
		rxCursor.Skip(4);
}
