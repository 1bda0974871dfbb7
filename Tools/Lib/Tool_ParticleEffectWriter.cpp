/*
 * Writes particle-effect records and emission volumes. Both public record methods go through
 * WriteVolume, so a volume has the same bytes inside an effect as on its own.
 */
#include "Tools/Lib/Tool_ParticleEffectWriter.h"

#include "Kelvo/Independent/Animation/Kelvo_Comp_Quat_Fast.h"

typedef Tool_ParticleEffectWriter::Bytes Bytes;

namespace
{
// The type alone fixes how many floats follow, never more than the six m_afShape holds. With its
// type and flags, a box takes 4 + 4 + 24 = 32 bytes and a point 8.
u32 ShapeFloats(s32 iType) { return iType == 1 ? 6 : iType == 2 ? 1 : iType == 3 ? 3 : 0; }

void Floats(Tool_ChunkWriter& rxOut, const f32* pfValues, u32 uCount)
{
	for (u32 i = 0; i < uCount; ++i)
		rxOut.F32(pfValues[i]);
}

void WriteVolume(Tool_ChunkWriter& rxOut, const Tool_ParticleEffectWriter::Volume& rxVolume)
{
	rxOut.S32(rxVolume.m_iType).U32(rxVolume.m_uFlags);
	Floats(rxOut, rxVolume.m_afShape, ShapeFloats(rxVolume.m_iType));
}
} // namespace

u32 Tool_ParticleEffectWriter::CompressQuat(const f32 (&afQuat)[4])
{
	return Kelvo_Comp_Quat_Fast::Pack(Kelvo_Quat(afQuat[0], afQuat[1], afQuat[2], afQuat[3]));
}

Bytes Tool_ParticleEffectWriter::VolumeRecord(const Volume& rxVolume)
{
	Tool_ChunkWriter xOut;
	WriteVolume(xOut, rxVolume);
	return xOut.Body();
}

Bytes Tool_ParticleEffectWriter::EffectRecord(const Effect& rxEffect)
{
	Tool_ChunkWriter xOut;
	xOut.U32(rxEffect.m_uVersion);
	if (rxEffect.m_uVersion == 9)
		Tool_EntityChunkWriter::WriteServerHead(xOut, rxEffect.m_axEvents);
	if (rxEffect.m_uVersion < 7 || rxEffect.m_uVersion > 9)
		return xOut.Body();
	Floats(xOut, rxEffect.m_afPosition, 3);
	// The quaternion shrinks to one word, which gives 12 + 4 + 4 + 12 + 12 + 4 + 8 + 4 = 60 bytes
	// up to the volume at versions 8 and 9.
	xOut.U32(CompressQuat(rxEffect.m_afQuat)).U32(rxEffect.m_uTemplateHash);
	Floats(xOut, rxEffect.m_afCollisionPosition, 3);
	Floats(xOut, rxEffect.m_afCollisionDirection, 3);
	xOut.F32(rxEffect.m_fTimeSinceLastActivate);
	if (rxEffect.m_uVersion >= 8)
		xOut.F32(rxEffect.m_fMinRetriggerTime).F32(rxEffect.m_fMaxRetriggerTime);
	xOut.U32(rxEffect.m_uFlags);
	WriteVolume(xOut, rxEffect.m_xVolume);
	return xOut.Body();
}
