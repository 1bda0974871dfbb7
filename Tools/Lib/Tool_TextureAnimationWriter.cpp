#include "Tools/Lib/Tool_TextureAnimationWriter.h"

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
