/*
 * Decodes and checks the chunk's floats first and calls the Kelvo_Fog setters only afterwards, so
 * a short body is found before anything is switched.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Fog.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_BodyBuffer.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Kelvo/Independent/Rendering/Kelvo_Fog.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_Fog, KELVO_CHUNK_FOG);

bool Kelvo_Chunk_Fog::Process(int iFileHandle) const
{
	// Taken before the body is read, since reading moves the file on; the log line then gives the
	// place where the body starts.
	const u32 uBodyStart = Kelvo_FileAccess::GetFilePosition(iFileHandle);
	const Kelvo_Chunk_BodyBuffer xBody(iFileHandle, *this, sizeof(*this));
	Kelvo_BE_Cursor xCursor = xBody.GetCursor();
	f32 afValues[kuBodyBytes / 4] = {};
	if (Version == kiVersionWithBody)
	{
		// Ten floats fill the 40 bytes. A failed read is remembered by the cursor, so one test
		// after the loop covers them all.
		for (f32& rfValue : afValues)
			rfValue = xCursor.ReadF32();
		if (!xBody.IsValid() || xCursor.Failed())
		{
			Kelvo_LogLoadFault(Kelvo_FileAccess::GetFilename(iFileHandle), uBodyStart,
							   "chunk FOG refused: its body of %u bytes is shorter than the 40 its version needs",
							   xBody.GetSize());
			return false;
		}
	}
	Kelvo_Fog::EnableFog((Flags & kuFlagFog) != 0);
	Kelvo_Fog::EnableGraphFog((Flags & kuFlagGraphFog) != 0);
	// Without a body the array holds only zeros, which must not replace the colour and planes in
	// force.
	if (Version != kiVersionWithBody)
		return true;
	Kelvo_Fog::SetFogColour(Kelvo_RGBA(afValues[0], afValues[1], afValues[2], afValues[3]));
	Kelvo_Fog::SetFogNearPlane(afValues[4]);
	Kelvo_Fog::SetFogFarPlane(afValues[5]);
	Kelvo_Fog::SetFogValueAtFarPlane(afValues[6]);
	Kelvo_Fog::SetSkyboxFogBlendFactor(afValues[7]);
	Kelvo_Fog::SetGraphFogPoint(Kelvo_Vector_2(afValues[8], afValues[9]));
	return true;
}
