/*
 * Hands the chunk body to the menu audio record's own reader once the version has been accepted,
 * and logs a fault when that reader fails.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_GUIMenu_Audio.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Audio.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_GUIMenu_Audio, KELVO_CHUNK_GUIMENU_AUDIO);

bool Kelvo_Chunk_GUIMenu_Audio::Process(int iFileHandle) const
{
	// Tested before the stream is made, so a refused chunk's body is not read here.
	if (Version > 0)
	{
		Kelvo_LogChunkFault(iFileHandle, "chunk UIAU refused: version %d is not 0", s32(Version));
		return false;
	}
	Kelvo_Chunk_File_Stream xStream = Kelvo_Chunk_File_Stream::ForChunkBody(iFileHandle, *this, sizeof(*this));
	if (!Kelvo_GUIMenu_Audio::ReadFromChunkStream(xStream))
		Kelvo_LogChunkFault(iFileHandle, "chunk UIAU: its cue hashes are cut short");
	return false;
}
