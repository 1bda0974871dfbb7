// Feeds the game's reading of a save read from flash arbitrary files: the check that a slot's load
// makes before it applies anything, then the header and the progress chunks (the game's own walk of
// the chunks) whatever the check said; and the game's chunk readers on the same bytes taken as one
// chunk's body. The sanitizers catch any read out of bounds; a walk that loops times out.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Fuzz/Fuzz_Folders.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_ChunkLoading_System.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_LoadAndSave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uSize)
{
	Fuzz_StartInput();
	if (uSize > Vand_LoadAndSave::kuSaveBlockSize)
		return 0;
	Kelvo_StaticSaveBlock xBlock{Vand_LoadAndSave::kuSaveBlockSize};
	xBlock.Clear(false);
	xBlock.AddData(pucData, int(uSize));
	Vand_LoadAndSave::LoadDataValidationFunction(xBlock.GetStart(), xBlock.GetSpaceUsed(), 0);
	Vand_LoadAndSave::GameLoadedCallback(xBlock);
	Vand_LoadAndSave::DoNonCheckpointLoad(xBlock);

	// The first 16 bytes as a chunk header, the rest as its body.
	if (uSize >= 16)
	{
		Kelvo_Chunk_Header xHeader;
		std::memcpy(static_cast<void*>(&xHeader), pucData, sizeof(xHeader));
		for (u32 uID : {u32(VAND_CHUNK_LOADSAVEHEADER), u32(VAND_CHUNK_PLAYERPROFILE), u32(VAND_CHUNK_PLAYERUPGRADES),
						u32(VAND_CHUNK_GAMESTATS)})
		{
			xHeader.ID = uID;
			Kelvo_BE_Cursor xBody(pucData + 16, uSize - 16);
			Kelvo_Chunk_ChunkBuffer_Stream xStream(xBody);
			Vand_ChunkLoading_System::ReadSaveChunk(xHeader, xStream);
		}
	}
	return 0;
}
