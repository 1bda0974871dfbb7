/*
 * Takes the level's reflectance-map name from the chunk's body and gives it to the renderer. The
 * body buffer holds the payload, a cursor walks it and a string stream on that cursor reads the
 * name. The setter is called last, so no refusal can leave a half-applied setting.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_RenderSettings.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_BodyBuffer.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Core/Kelvo_String.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_RenderSettings, KELVO_CHUNK_RENDERSETTINGS);

bool Kelvo_Chunk_RenderSettings::Process(int iFileHandle)
{
	if (Version > 0)
	{
		Kelvo_LogChunkFault(iFileHandle, "chunk REND: version %d is newer than this program reads", s32(Version));
		return false;
	}
	const Kelvo_Chunk_BodyBuffer xBody(iFileHandle, *this, sizeof(*this));
	Kelvo_BE_Cursor xCursor = xBody.GetCursor();
	Kelvo_Chunk_ChunkBuffer_Stream xStream(xCursor);
	Kelvo_String xName;
	// The body is tested first, so nothing is read from one that did not load; both faults share
	// one log line.
	if (!xBody.IsValid() || !xStream.ReadString(&xName))
	{
		Kelvo_LogChunkFault(iFileHandle, "chunk REND: its reflectance-map name runs past the chunk");
		return false;
	}
	Kelvo_Render::SetReflectanceMapName(xName.Buffer);
	return true;
}
