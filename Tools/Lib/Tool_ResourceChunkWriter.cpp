/*
 * Writes resource and file-info chunks, and builds the sound tables that can serve as a resource's
 * data. The table methods return plain byte vectors made with PutU32 and PutF32; WriteResourceFile
 * then takes such a vector and wraps it in a chunk.
 */
#include "Tools/Lib/Tool_ResourceChunkWriter.h"

#include <cstring>
#include <initializer_list>

#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Tools/Lib/Tool_ChunkWriter.h"

void Tool_ResourceChunkWriter::WriteResourceFile(Tool_ChunkWriter& rxWriter, u32 uType, u32 uSubType, const char* szName,
												 const std::vector<u8>& xData, s32 iVersion)
{
	// The size word counts the data alone, not the name that stands between it and the data.
	rxWriter.Begin("RSCF", iVersion).U32(uType).U32(uSubType).U32(u32(xData.size())).String(szName);
	rxWriter.Bytes(xData.data(), u32(xData.size())).End();
}

namespace
{
void PutU32(std::vector<u8>& rxOut, u32 uValue)
{
	u8 auc[4];
	Kelvo_Endian::Store<u32>(auc, uValue);
	rxOut.insert(rxOut.end(), auc, auc + 4);
}

// Copies the float's bits unchanged, so 1.0 is stored as 3F 80 00 00.
void PutF32(std::vector<u8>& rxOut, f32 fValue)
{
	u32 uBits;
	std::memcpy(&uBits, &fValue, sizeof(uBits));
	PutU32(rxOut, uBits);
}
} // namespace

std::vector<u8> Tool_ResourceChunkWriter::SoundPropertiesData(const std::vector<SoundProperties>& axRecords)
{
	std::vector<u8> xOut;
	PutU32(xOut, 0);
	PutU32(xOut, u32(axRecords.size()));
	for (const SoundProperties& rx : axRecords)
	{
		PutU32(xOut, rx.m_uSoundID);
		// The list fixes the order on disc. A record takes 20 bytes, so two records give 8 + 40 =
		// 48.
		for (const f32 f : {rx.m_fPitchScale, rx.m_fVolumeScale, rx.m_fDefaultInnerRadius, rx.m_fDefaultOuterRadius})
			PutF32(xOut, f);
	}
	return xOut;
}

std::vector<u8> Tool_ResourceChunkWriter::SoundIDMappingsData(s32 iVersion, const std::vector<SoundIDMapping>& axRecords)
{
	std::vector<u8> xOut;
	PutU32(xOut, u32(iVersion));
	PutU32(xOut, u32(axRecords.size()));
	for (const SoundIDMapping& rx : axRecords)
	{
		PutU32(xOut, rx.m_uNewSoundID);
		PutU32(xOut, rx.m_uExistingSoundID);
		// The record size depends on the version: two records take 8 + 16 = 24 bytes in version 0
		// and 8 + 24 = 32 from version 1.
		if (iVersion >= 1)
			PutU32(xOut, rx.m_uThird);
	}
	return xOut;
}

void Tool_ResourceChunkWriter::WriteFileInfo(Tool_ChunkWriter& rxWriter, bool bHasLanguageVariants,
											 u32 uUncompressedSize, s32 iVersion)
{
	rxWriter.Begin("FNFO", iVersion, bHasLanguageVariants ? 1u : 0u).U32(uUncompressedSize);
	if (iVersion == 1)
		rxWriter.U32(0);
	rxWriter.End();
}
