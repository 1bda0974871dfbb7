/*
 * Lays a settings struct out as record bytes, its version choosing the fields and their order, and
 * builds float blocks to go at the record's end. A local chunk writer collects the values, and
 * Body drops that writer's file header.
 */
#include "Tools/Lib/Tool_CameraVolumeWriter.h"

#include "Tools/Lib/Tool_ChunkWriter.h"

Tool_CameraVolumeWriter::Bytes Tool_CameraVolumeWriter::Record(const Data& rxData)
{
	Tool_ChunkWriter xOut;
	xOut.U32(rxData.m_uVersion);
	if (rxData.m_uVersion < 1 || rxData.m_uVersion > 3)
		return xOut.Body();
	xOut.S32(rxData.m_iType).U32(rxData.m_uFlags);
	if (rxData.m_uVersion == 1)
		xOut.U32(rxData.m_uSpare).F32(rxData.m_fFOV).U32(rxData.m_uTarget);
	else
	{
		xOut.F32(rxData.m_fTimeToReset).F32(rxData.m_fFOV).U32(rxData.m_uTarget);
		if (rxData.m_uVersion == 3)
			xOut.F32(rxData.m_fLookAtOffset);
		xOut.S32(rxData.m_iCount);
		for (u32 uGuid : rxData.m_auGuids)
			xOut.U32(uGuid);
	}
	xOut.U32(rxData.m_uBlockVersion);
	for (f32 f : rxData.m_afBlock)
		xOut.F32(f);
	return xOut.Body();
}

std::vector<f32> Tool_CameraVolumeWriter::FixedAngleBlock(f32 fRotation, f32 fElevation, f32 fDistance)
{
	return {fRotation, fElevation, fDistance};
}

// Gives 14 floats, the twelve rail values first. The caller must also set m_uBlockVersion to 2, as
// Data starts it at 0.
std::vector<f32> Tool_CameraVolumeWriter::RailBlock(const f32 (&afRails)[12], f32 fSpiralOffset, f32 fRadius)
{
	std::vector<f32> afBlock(std::begin(afRails), std::end(afRails));
	afBlock.push_back(fSpiralOffset);
	afBlock.push_back(fRadius);
	return afBlock;
}
