/*
 * Serialises light settings into byte blocks that start with a version word, which decides the
 * fields that follow it.
 */
#include "Tools/Lib/Tool_LightWriter.h"

#include "Tools/Lib/Tool_ChunkWriter.h"

typedef Tool_LightWriter::Bytes Bytes;

Bytes Tool_LightWriter::DestructibleBlock(const Destructible& rxLight)
{
	Tool_ChunkWriter xOut;
	xOut.S32(rxLight.m_iVersion);
	if (rxLight.m_iVersion == 4 || rxLight.m_iVersion == 5)
	{
		for (f32 f : rxLight.m_afColour)
			xOut.F32(f);
		xOut.F32(rxLight.m_fRange).F32(rxLight.m_fBrightness);
		for (f32 f : rxLight.m_afBox)
			xOut.F32(f);
		xOut.F32(rxLight.m_fCoronaRadius).U32(rxLight.m_uCoronaTexture).U32(rxLight.m_uFlags);
	}
	return xOut.Body();
}

Bytes Tool_LightWriter::AdvancedBlock(const Advanced& rxLight)
{
	Tool_ChunkWriter xOut;
	xOut.S32(rxLight.m_iVersion);
	for (f32 f : rxLight.m_afSettings)
		xOut.F32(f);
	if (rxLight.m_iVersion >= 3)
	{
		xOut.U32(rxLight.m_uFlags).U32(rxLight.m_uMaster);
		for (f32 f : rxLight.m_afOffset)
			xOut.F32(f);
	}
	if (rxLight.m_iVersion >= 4)
		xOut.U32(rxLight.m_uMarker);
	// The nested light has a version of its own, independent of the outer one: an advanced block
	// of version 1 may well end in a destructible block of version 5.
	const Bytes aucLight = DestructibleBlock(rxLight.m_xLight);
	xOut.Bytes(aucLight.data(), u32(aucLight.size()));
	return xOut.Body();
}
