/*
 * Writes the records of the hand, its snap points and loose objects, each into a local chunk
 * writer whose body is returned. The hand and snap point grow with their version, while the loose
 * object has one fixed layout. List counts are taken from the vectors, so they agree with the data
 * after them.
 */
#include "Tools/Lib/Tool_HandOfZantorWriter.h"

#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_TriggerWriter.h"

namespace
{
void Append(Tool_ChunkWriter& rxOut, const std::vector<u8>& auc)
{
	if (!auc.empty())
		rxOut.Bytes(auc.data(), static_cast<u32>(auc.size()));
}
} // namespace

Tool_HandOfZantorWriter::Bytes Tool_HandOfZantorWriter::HandRecord(const Hand& rxHand)
{
	Tool_ChunkWriter xOut;
	Append(xOut, Tool_TriggerWriter::ActivatableHead(3, rxHand.m_bActive, rxHand.m_axEvents));
	xOut.U32(0);
	for (f32 f : rxHand.m_afPosition)
		xOut.F32(f);
	for (f32 f : rxHand.m_afOrientation)
		xOut.F32(f);
	// The version comes after the head and placement, so the bytes before it have the same layout
	// in every version.
	xOut.S32(rxHand.m_iVersion);
	if (rxHand.m_iVersion >= 1)
		xOut.F32(rxHand.m_fHoverHeight);
	// Version 2 keeps just the top bit, as one byte: 0xC0000000 is written as 1 here and in full
	// from version 3.
	if (rxHand.m_iVersion == 2)
		xOut.U8((rxHand.m_uSaveFlags & 0x80000000u) ? 1 : 0);
	if (rxHand.m_iVersion >= 3)
		xOut.U32(rxHand.m_uSaveFlags);
	return xOut.Body();
}

Tool_HandOfZantorWriter::Bytes Tool_HandOfZantorWriter::SnapPointRecord(const SnapPoint& rxPoint)
{
	Tool_ChunkWriter xOut;
	const s32 iVersion = rxPoint.m_iVersion;
	xOut.S32(iVersion);
	for (f32 f : rxPoint.m_afPosition)
		xOut.F32(f);
	for (f32 f : rxPoint.m_afOrientation)
		xOut.F32(f);
	if (iVersion >= 1)
	{
		xOut.S32(static_cast<s32>(rxPoint.m_auGuids.size()));
		for (u32 u : rxPoint.m_auGuids)
			xOut.U32(u);
	}
	if (iVersion >= 2)
		xOut.F32(rxPoint.m_fSnapDistance);
	if (iVersion >= 3)
		Tool_EntityChunkWriter::WriteServerHead(xOut, rxPoint.m_axEvents);
	if (iVersion >= 4)
		xOut.U32(rxPoint.m_uFlags);
	if (iVersion >= 5)
	{
		xOut.S32(static_cast<s32>(rxPoint.m_axVolumes.size()));
		for (const Volume& rxVolume : rxPoint.m_axVolumes)
		{
			// Bounds are interleaved by axis: min x, max x, min y, max y, min z, max z.
			for (int i = 0; i < 3; ++i)
				xOut.F32(rxVolume.m_afMin[i]).F32(rxVolume.m_afMax[i]);
			for (f32 f : rxVolume.m_afTurn)
				xOut.F32(f);
		}
	}
	return xOut.Body();
}

Tool_HandOfZantorWriter::Bytes Tool_HandOfZantorWriter::LooseObjectRecord(const LooseObject& rxObject)
{
	Tool_ChunkWriter xOut;
	// Version 3 carries both the alpha and the flag word, so neither needs a test below.
	xOut.U32(3);
	Append(xOut, Tool_PhysicalObjectWriter::WriteGamePhysicsObject(rxObject.m_xBlock, 17, rxObject.m_xGame, 16, rxObject.m_xRecord));
	xOut.F32(rxObject.m_fAlpha).U32(rxObject.m_uObjectFlags);
	return xOut.Body();
}
