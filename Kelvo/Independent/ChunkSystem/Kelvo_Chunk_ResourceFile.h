#pragma once
// "RSCF": one embedded resource: a graphics mesh, a texture, a sound sample, sound tables, or the name
// of another chunk file to load. After the header come the resource's name (a padded string, ended
// within the chunk) and FileSize bytes of data, read by the system the kind belongs to. A sound sample
// (kind 3) goes to the sound system's loader with SubType as its sound ID, bounded by the chunk's
// bytes. The sound tables (kinds 4 and 5) are read here, their counts bounded by FileSize, into the
// sound system's tables. Kinds whose system takes no data are left for the loader to skip by the
// chunk's size.
//
// A texture is registered in the texture registry's current reset group under the name from its tenth
// character on; a non-zero SubType is ORed into its flag word, and the data loads the texture unless
// it is loaded already. Graphics resources (Platform_Process, the platform's) go by SubType: the
// environment meshes (0), shape meshes (1), hierarchy meshes (2), smooth skins (3) and the
// alpha-mapping table (4) go to their renderers.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

enum KELVO_RESOURCEFILE_TYPE : u32
{
	KELVO_RESOURCEFILE_GRAPHICS = 0,
	KELVO_RESOURCEFILE_UNUSED = 1,
	KELVO_RESOURCEFILE_TEXTURE = 2,
	KELVO_RESOURCEFILE_SOUND_SAMPLE = 3,
	KELVO_RESOURCEFILE_SOUND_PROPERTIES = 4,
	KELVO_RESOURCEFILE_SOUND_ID_MAPPINGS = 5,
	KELVO_RESOURCEFILE_CHUNK_FILE = 6,
};

struct Kelvo_Chunk_ResourceFile : Kelvo_Chunk_Header
{
	static constexpr u32 TEXTURE_NAME_PREFIX_LENGTH = 9;
	static constexpr u32 GRAPHICS_ENVIRONMENT_MESHES = 0;
	static constexpr u32 GRAPHICS_SHAPE_MESHES = 1;
	static constexpr u32 GRAPHICS_HIERARCHY_MESHES = 2;
	static constexpr u32 GRAPHICS_SMOOTH_SKINS = 3;
	static constexpr u32 GRAPHICS_ALPHA_MAPPING = 4;

	Kelvo_BE<u32> Type;
	Kelvo_BE<u32> SubType;
	Kelvo_BE<u32> FileSize; // bytes of resource data after the name

	// False for a resource not taken (the loader skips what is left of the chunk).
	bool Process(int iFileHandle);
	// Graphics resources by SubType; false for one not taken.
	bool Platform_Process(int iFileHandle, const char* szName);
	bool LoadSoundPropertiesFromResource(int iFileHandle);

	// The name a texture resource is registered under: the resource name after its leading blanks,
	// from its tenth character on. Null when the name is too short to have one.
	static const char* GetTextureName(const char* szName);

private:
	bool ProcessTexture(int iFileHandle, const char* szName);
	bool LoadSoundIDMappingsFromResource(int iFileHandle);
	bool ReadSoundTableHead(int iFileHandle, const char* szWhat, s32& riFirstWord, s32& riCount);
	bool SoundTableFits(int iFileHandle, const char* szWhat, s32 iCount, u32 uRecordBytes);
	bool LoadChunkFile(const char* szName);
};
static_assert(sizeof(Kelvo_Chunk_ResourceFile) == 28, "the RSCF header is 28 bytes");
