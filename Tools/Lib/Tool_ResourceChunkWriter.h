#pragma once
// Writes the chunks that describe a file and its resources: "RSCF" (one embedded resource: its kind,
// sub-kind, data size, padded name and data, with the data of the sound tables) and "FNFO" (language
// variants and uncompressed size).
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Tool_ChunkWriter;

class Tool_ResourceChunkWriter
{
public:
	// One record of a sound-property table (RSCF kind 4): a value below 0 leaves its property as it is.
	struct SoundProperties
	{
		u32 m_uSoundID;
		f32 m_fPitchScale, m_fVolumeScale, m_fDefaultInnerRadius, m_fDefaultOuterRadius;
	};
	// One record of a sound ID mapping table (RSCF kind 5); the third word is written from version 1 on.
	struct SoundIDMapping
	{
		u32 m_uNewSoundID, m_uExistingSoundID, m_uThird;
	};

	static void WriteResourceFile(Tool_ChunkWriter& rxWriter, u32 uType, u32 uSubType, const char* szName,
								  const std::vector<u8>& xData, s32 iVersion = 0);
	// The data of the sound tables: the two leading words (the first not used, or the version; then
	// the count) and the records, big-endian.
	static std::vector<u8> SoundPropertiesData(const std::vector<SoundProperties>& axRecords);
	static std::vector<u8> SoundIDMappingsData(s32 iVersion, const std::vector<SoundIDMapping>& axRecords);
	// Version 1 adds 4 bytes after the size.
	static void WriteFileInfo(Tool_ChunkWriter& rxWriter, bool bHasLanguageVariants, u32 uUncompressedSize,
							  s32 iVersion = 0);
};
