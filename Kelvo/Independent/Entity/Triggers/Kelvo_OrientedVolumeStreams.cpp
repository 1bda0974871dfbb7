/*
 * Converts oriented boxes between memory and their 40-byte stored form, for raw chunk buffers and
 * for chunk streams. Both forms keep the same order, the box's six values and then the quaternion,
 * so a change to one reader or writer has to be made in all of them. The readers check the size
 * first, so a bad count leads to no allocation.
 */
#include "Kelvo/Independent/Entity/Triggers/Kelvo_OrientedVolumeStreams.h"

#include <initializer_list>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream_Maths.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_TriggerStreams.h"

namespace Kelvo_OrientedVolumeStreams
{
Kelvo_OrientedVolume* ReadArray(Kelvo_BE_Cursor& rxCursor, u32 uCount)
{
	const u8* pucRows = rxCursor.TakeArray(uCount, kuSize);
	if (!pucRows || uCount == 0)
		return nullptr;
	Kelvo_OrientedVolume* pxVolumes = new Kelvo_OrientedVolume[uCount];
	for (u32 i = 0; i < uCount; ++i)
	{
		// Box i starts at byte 40 * i, so box 2 is at 80; its quaternion follows the six box
		// floats, at 24 within the row.
		const u8* pucRow = pucRows + kuSize * i;
		Kelvo_OrientedVolume& rxVolume = pxVolumes[i];
		for (u32 e = 0; e < 6; ++e)
			rxVolume.m_xBox.m_fElement[e] = Kelvo_Endian::Load<f32>(pucRow + 4 * e);
		rxVolume.m_xOrient = Kelvo_Quat(Kelvo_Endian::Load<f32>(pucRow + 24), Kelvo_Endian::Load<f32>(pucRow + 28),
										Kelvo_Endian::Load<f32>(pucRow + 32), Kelvo_Endian::Load<f32>(pucRow + 36));
	}
	// The caller owns the array and has to release it with delete[].
	return pxVolumes;
}

Kelvo_OrientedVolume* ReadArray(Kelvo_Chunk_Stream& rxStream, u32 uCount)
{
	if (!Kelvo_TriggerStreams::Holds(rxStream, uCount, kuSize) || uCount == 0)
		return nullptr;
	Kelvo_OrientedVolume* pxVolumes = new Kelvo_OrientedVolume[uCount];
	ReadInto(rxStream, pxVolumes, uCount);
	return pxVolumes;
}

bool ReadInto(Kelvo_Chunk_Stream& rxStream, Kelvo_OrientedVolume* pxVolumes, u32 uCount)
{
	if (!Kelvo_TriggerStreams::Holds(rxStream, uCount, kuSize))
		return false;
	for (u32 i = 0; i < uCount; ++i)
		rxStream >> pxVolumes[i].m_xBox >> pxVolumes[i].m_xOrient;
	return !rxStream.HasReadFailed();
}

// Moves the caller's cursor on by 40 bytes a box and checks no bounds, so the buffer must already
// have room for all of them.
void Write(char*& rpcCursor, const Kelvo_OrientedVolume* pxVolumes, u32 uCount)
{
	auto Put = [&](f32 f) {
		Kelvo_Endian::Store<f32>(rpcCursor, f);
		rpcCursor += 4;
	};
	for (u32 i = 0; i < uCount; ++i)
	{
		for (f32 f : pxVolumes[i].m_xBox.m_fElement)
			Put(f);
		const Kelvo_Quat& q = pxVolumes[i].m_xOrient;
		for (f32 f : {q.x, q.y, q.z, q.w})
			Put(f);
	}
}

void Write(Kelvo_Chunk_Stream& rxStream, const Kelvo_OrientedVolume* pxVolumes, u32 uCount)
{
	for (u32 i = 0; i < uCount; ++i)
		rxStream << pxVolumes[i].m_xBox << pxVolumes[i].m_xOrient;
}
} // namespace Kelvo_OrientedVolumeStreams
