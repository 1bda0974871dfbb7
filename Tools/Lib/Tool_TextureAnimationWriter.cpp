/*
 * Serialises texture animations in two independent ways: WriteTXAN streams a chunk into the
 * caller's writer, while ControlRecord builds a bare 24-byte record with no chunk round it.
 */
#include "Tools/Lib/Tool_TextureAnimationWriter.h"

#include <cstring>

void Tool_TextureAnimationWriter::WriteTXAN(Tool_ChunkWriter& rxOut, s32 iVersion, const std::string& xName,
											const std::vector<Sequence>& axSequences)
{
	rxOut.Begin("TXAN", iVersion).String(xName.c_str()).U32(u32(axSequences.size()));
	for (const Sequence& rxSequence : axSequences)
	{
		rxOut.F32(rxSequence.m_fDuration).U32(rxSequence.m_uFlags).U32(u32(rxSequence.m_axFrames.size()));
		for (const Frame& rxFrame : rxSequence.m_axFrames)
		{
			rxOut.F32(rxFrame.m_fU).F32(rxFrame.m_fV).F32(rxFrame.m_fTime);
			if (iVersion >= 1)
				rxOut.U32(rxFrame.m_uAdded).U32(rxFrame.m_uRemoved);
		}
	}
	rxOut.End();
}

std::vector<u8> Tool_TextureAnimationWriter::ControlRecord(u32 uAnimHash, u32 uSequence, f32 fSpeed)
{
	u32 uSpeed;
	// Copies the float's bits rather than converting its value: 1.0f becomes 0x3F800000.
	std::memcpy(&uSpeed, &fSpeed, 4);
	std::vector<u8> aucRecord;
	// Shifting from the top byte down makes each word big-endian whatever the host's byte order.
	for (u32 uWord : {1u, 0u, 0u, uAnimHash, uSequence, uSpeed})
		for (int i = 3; i >= 0; --i)
			aucRecord.push_back(u8(uWord >> (8 * i)));
	return aucRecord;
}
