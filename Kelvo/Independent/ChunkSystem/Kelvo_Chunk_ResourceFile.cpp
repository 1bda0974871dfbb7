#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ResourceFile.h"

#include <cstring>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Independent/Sound/Kelvo_SoundProperties.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_ResourceFile, KELVO_CHUNK_RESOURCEFILE);

bool Kelvo_Chunk_ResourceFile::Process(int iFileHandle)
{
	const u32 uBodyBytes = Size - u32(sizeof(*this));
	const u64 uBodyEnd = u64(Kelvo_FileAccess::GetFilePosition(iFileHandle)) + uBodyBytes;
	// The name is read no further than the chunk: one without its terminator is refused where the
	// chunk ends, and the next chunk is read as it stands.
	bool bFailed = false;
	const char* szName = Kelvo_FileAccess::ReadString(iFileHandle, nullptr, nullptr, &bFailed, uBodyBytes);
	const u32 uAfterName = Kelvo_FileAccess::GetFilePosition(iFileHandle);
	if (bFailed || uAfterName > uBodyEnd)
	{
		Kelvo_LogChunkFault(iFileHandle, "chunk RSCF: its name has no terminator before the end of the chunk");
		return false;
	}
	if (FileSize > uBodyEnd - uAfterName)
	{
		Kelvo_LogChunkFault(iFileHandle, "chunk RSCF: %u bytes of resource data pass the end of the chunk", u32(FileSize));
		return false;
	}
	switch (Type)
	{
	case KELVO_RESOURCEFILE_GRAPHICS:
		return Platform_Process(iFileHandle, szName);
	case KELVO_RESOURCEFILE_TEXTURE:
		return ProcessTexture(iFileHandle, szName);
	case KELVO_RESOURCEFILE_SOUND_SAMPLE:
		return FileSize <= 0x7FFFFFFFu && Kelvo_Sound_System::LoadSoundFromResourceFile(iFileHandle, s32(u32(FileSize)),
																					   SubType, szName, u32(uBodyEnd - uAfterName));
	case KELVO_RESOURCEFILE_SOUND_PROPERTIES:
		return LoadSoundPropertiesFromResource(iFileHandle);
	case KELVO_RESOURCEFILE_SOUND_ID_MAPPINGS:
		return LoadSoundIDMappingsFromResource(iFileHandle);
	case KELVO_RESOURCEFILE_CHUNK_FILE:
		return LoadChunkFile(szName);
	default:
		// Kind 1 and kinds above 6 carry nothing.
		return false;
	}
}

// A sound table's two leading words (the second is its count); the table is refused when FileSize has
// no room for them. SoundTableFits then checks that the count's records fit FileSize.
bool Kelvo_Chunk_ResourceFile::ReadSoundTableHead(int iFileHandle, const char* szWhat, s32& riFirstWord, s32& riCount)
{
	u8 aucHead[8];
	if (FileSize < sizeof(aucHead) || !Kelvo_FileAccess::ReadData(iFileHandle, aucHead, sizeof(aucHead)))
	{
		Kelvo_LogChunkFault(iFileHandle, "chunk RSCF: %s of %u bytes have no count", szWhat, u32(FileSize));
		return false;
	}
	Kelvo_BE_Cursor xHead(aucHead, sizeof(aucHead));
	riFirstWord = xHead.ReadS32();
	riCount = xHead.ReadS32();
	return true;
}

bool Kelvo_Chunk_ResourceFile::SoundTableFits(int iFileHandle, const char* szWhat, s32 iCount, u32 uRecordBytes)
{
	if (iCount >= 0 && u64(iCount) * uRecordBytes <= FileSize - 8u)
		return true;
	Kelvo_LogChunkFault(iFileHandle, "chunk RSCF: %d %s records do not fit its %u bytes", iCount, szWhat,
						u32(FileSize));
	return false;
}

// Records of a sound ID and four values, each taken only when it is 0.0 or more; IDs that are not
// loaded are passed over.
bool Kelvo_Chunk_ResourceFile::LoadSoundPropertiesFromResource(int iFileHandle)
{
	constexpr u32 kuRecordBytes = 20;
	s32 iUnused, iCount;
	if (!ReadSoundTableHead(iFileHandle, "sound properties", iUnused, iCount) ||
		!SoundTableFits(iFileHandle, "sound properties", iCount, kuRecordBytes))
		return false;
	for (s32 i = 0; i < iCount; ++i)
	{
		u8 aucRecord[kuRecordBytes];
		if (!Kelvo_FileAccess::ReadData(iFileHandle, aucRecord, sizeof(aucRecord)))
			return false;
		Kelvo_BE_Cursor xRecord(aucRecord, sizeof(aucRecord));
		Kelvo_SoundProperties* pxProperties = Kelvo_Sound_System::GetSoundPropertiesByID(xRecord.ReadU32());
		f32* apfValues[4] = {nullptr, nullptr, nullptr, nullptr};
		if (pxProperties)
		{
			apfValues[0] = &pxProperties->m_fPitchScale;
			apfValues[1] = &pxProperties->m_fVolumeScale;
			apfValues[2] = &pxProperties->m_fDefaultInnerRadius;
			apfValues[3] = &pxProperties->m_fDefaultOuterRadius;
		}
		for (f32* pfValue : apfValues)
		{
			const f32 fValue = xRecord.ReadF32();
			if (pfValue && fValue >= 0.0f)
				*pfValue = fValue;
		}
	}
	return true;
}

// Records of a new sound ID, an existing one and, from version 1 on, a third word (0 before).
bool Kelvo_Chunk_ResourceFile::LoadSoundIDMappingsFromResource(int iFileHandle)
{
	s32 iVersion, iCount;
	if (!ReadSoundTableHead(iFileHandle, "sound ID mappings", iVersion, iCount))
		return false;
	const u32 uRecordBytes = iVersion >= 1 ? 12 : 8;
	if (!SoundTableFits(iFileHandle, "sound ID mappings", iCount, uRecordBytes))
		return false;
	for (s32 i = 0; i < iCount; ++i)
	{
		u8 aucRecord[12] = {};
		if (!Kelvo_FileAccess::ReadData(iFileHandle, aucRecord, int(uRecordBytes)))
			return false;
		Kelvo_BE_Cursor xRecord(aucRecord, sizeof(aucRecord));
		const u32 uNewSoundID = xRecord.ReadU32();
		const u32 uExisting = xRecord.ReadU32();
		Kelvo_Sound_System::LoadSoundIDMapping(uNewSoundID, uExisting, xRecord.ReadU32());
	}
	return true;
}

const char* Kelvo_Chunk_ResourceFile::GetTextureName(const char* szName)
{
	if (!szName)
		return nullptr;
	while (*szName == ' ')
		++szName;
	return std::strlen(szName) > TEXTURE_NAME_PREFIX_LENGTH ? szName + TEXTURE_NAME_PREFIX_LENGTH : nullptr;
}

bool Kelvo_Chunk_ResourceFile::ProcessTexture(int iFileHandle, const char* szName)
{
	if (FileSize == 0)
	{
		Kelvo_LogChunkFault(iFileHandle, "chunk RSCF: texture \"%s\" has no bytes", szName ? szName : "");
		return true;
	}
	if (!GetTextureName(szName))
	{
		Kelvo_LogChunkFault(iFileHandle, "chunk RSCF: texture name \"%s\" is too short", szName ? szName : "");
		return false;
	}
	Kelvo_Texture_Management::s_xMutex.Lock();
	const unsigned int uGroup = Kelvo_Texture_Management::s_uCurResetGroup;
	const int iIndex = Kelvo_Texture_Management::AddTextureWithResetGroup(GetTextureName(szName), uGroup, nullptr);
	if (iIndex >= 0 && iIndex < Kelvo_Texture_Management::kiMaxTextures)
	{
		if (SubType != 0)
			Kelvo_Texture_Management::TextureFlags[iIndex] |= SubType;
		if (Kelvo_Texture_Management::Loaded[iIndex] > 0)
			Kelvo_FileAccess::SkipData(iFileHandle, int(FileSize));
		else
		{
			Kelvo_Texture_Management::Loaded[iIndex] = int(uGroup);
			Kelvo_Texture_Management::Platform_LoadTextureFromResource(iFileHandle, int(FileSize), iIndex, Flags);
		}
	}
	Kelvo_Texture_Management::s_xMutex.Unlock();
	// A texture the registry cannot take leaves its data for the loader to skip.
	return true;
}

bool Kelvo_Chunk_ResourceFile::LoadChunkFile(const char* szName)
{
	// The name lives in file access's shared string buffer, which the nested load reuses.
	char acName[Kelvo_FileAccess::READSTRING_BUFFER_SIZE];
	std::strcpy(acName, szName ? szName : "");
	LoadKelvoFile(acName);
	return true;
}
