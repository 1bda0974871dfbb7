#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ResourceFile.h"

#include <cstring>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_ResourceFile, KELVO_CHUNK_RESOURCEFILE);

bool Kelvo_Chunk_ResourceFile::Process(int iFileHandle)
{
	const u64 uBodyEnd = u64(Kelvo_FileAccess::GetFilePosition(iFileHandle)) + (Size - u32(sizeof(*this)));
	bool bFailed = false;
	const char* szName = Kelvo_FileAccess::ReadString(iFileHandle, nullptr, nullptr, &bFailed);
	const u32 uAfterName = Kelvo_FileAccess::GetFilePosition(iFileHandle);
	if (bFailed || uAfterName > uBodyEnd)
	{
		Kelvo_LogChunkFault(iFileHandle, "chunk RSCF: its name runs past the end of the chunk");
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
	case KELVO_RESOURCEFILE_SOUND_PROPERTIES:
		return LoadSoundPropertiesFromResource(iFileHandle);
	case KELVO_RESOURCEFILE_CHUNK_FILE:
		return LoadChunkFile(szName);
	default:
		// Sound samples and sound ID mappings belong to the sound system, which takes none yet;
		// kind 1 and kinds above 6 carry nothing.
		return false;
	}
}

// The meshes and the alpha-mapping table belong to the graphics system, which takes none yet.
bool Kelvo_Chunk_ResourceFile::Platform_Process(int, const char*) { return false; }

// The sound system's property records are not taken yet.
bool Kelvo_Chunk_ResourceFile::LoadSoundPropertiesFromResource(int) { return false; }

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
		return true;
	if (!GetTextureName(szName))
	{
		Kelvo_LogChunkFault(iFileHandle, "chunk RSCF: texture name \"%s\" is too short", szName ? szName : "");
		return false;
	}
	// The texture registry takes no textures yet: the loader skips the data.
	return false;
}

bool Kelvo_Chunk_ResourceFile::LoadChunkFile(const char* szName)
{
	// The name lives in file access's shared string buffer, which the nested load reuses.
	char acName[Kelvo_FileAccess::READSTRING_BUFFER_SIZE];
	std::strcpy(acName, szName ? szName : "");
	LoadKelvoFile(acName);
	return true;
}
